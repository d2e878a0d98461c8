// Material: how a surface looks: named colour properties ("_Color" is the main colour, always
// present; "_TintColor", "_EmissionColor" and any other a shader reads), and a texture name.
//
// Renderers hold their materials through shared handles (MaterialRef): every renderer gets its
// own copies when it is loaded or copied from a template, so writing a material's colour changes
// that renderer only, and a list of materials kept by game code never dangles. Two renderers
// share a material only when code gives both the same handle.
//
// Scene data (an entry of a Renderer's "materials"):
//   {"name": "MuzzleFlash", "color": [1, 1, 1, 1], "colors": {"_TintColor": [1, 1, 1, 0.5]},
//    "texture": "flash"}
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/color.h"
#include "engine/reflect/field_codec.h"

namespace nr {

class Material {
 public:
  static constexpr std::string_view kMainColor = "_Color";

  Material() = default;
  explicit Material(std::string name, Color main = Color::white());

  const std::string& name() const { return name_; }
  void set_name(std::string n) { name_ = std::move(n); }
  const std::string& texture() const { return texture_; }
  void set_texture(std::string t);

  // The main colour ("_Color").
  Color color() const { return colors_.front().second; }
  void set_color(Color c) { set_color(kMainColor, c); }
  // A colour property. One the material lacks reads as (0, 0, 0, 0) and is logged once, as the
  // common engine does; setting one adds it. A colour that is not finite is refused and logged.
  Color get_color(std::string_view property) const;
  void set_color(std::string_view property, Color c);
  bool has_property(std::string_view property) const;
  const std::vector<std::pair<std::string, Color>>& colors() const { return colors_; }

  // Moves on with every change, so the window updates what it draws only when it must.
  uint64_t version() const { return version_; }

 private:
  const Color* find(std::string_view property) const;

  std::string name_;
  std::string texture_;
  std::vector<std::pair<std::string, Color>> colors_{{std::string(kMainColor), Color::white()}};
  uint64_t version_ = 1;
  mutable std::vector<std::string> reported_;  // missing properties already logged
};

using MaterialRef = std::shared_ptr<Material>;

// A material in scene data: an object as above, or null for an empty slot. Copies of a tree get
// copies of its materials.
template <>
struct FieldTraits<MaterialRef> {
  static std::string type_name() { return "material"; }
  static void load(MaterialRef& v, const JsonValue& j, LoadContext& ctx);
  static JsonValue save(const MaterialRef& v);
  static void copy(MaterialRef& d, const MaterialRef& s, CopyContext&) {
    d = s ? std::make_shared<Material>(*s) : nullptr;
  }
  static void visit(const MaterialRef&, RefVisitor&) {}
};

}  // namespace nr
