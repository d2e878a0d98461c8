// Material colour properties and their scene data.
#include "engine/render/material.h"

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"

namespace nr {

namespace {
// Keeps a material's colours in a small list searched by name, and turns materials into scene JSON
// and back. The main colour holds slot 0 from construction on and no code here removes a slot,
// which color() and save() rely on. Later writes, loading included, go through set_color, which
// turns away non-finite values and moves the version.
bool finite(const Color& c) {
  return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
}
}  // namespace

Material::Material(std::string name, Color main) : name_(std::move(name)) { colors_.front().second = main; }

void Material::set_texture(std::string t) {
  texture_ = std::move(t);
  ++version_;
}

// A linear search. The pointer aims into colors_, so a set_color that adds a property may leave it
// dangling; get_color copies the value out at once.
const Color* Material::find(std::string_view property) const {
  for (const auto& [n, c] : colors_)
    if (n == property) return &c;
  return nullptr;
}

Color Material::get_color(std::string_view property) const {
  if (const Color* c = find(property)) return *c;
  // reported_ is mutable so that this const read can remember the name and stay silent the next
  // time.
  if (std::find(reported_.begin(), reported_.end(), property) == reported_.end()) {
    reported_.emplace_back(property);
    log::warn("material \"{}\" has no colour \"{}\"", name_, property);
  }
  return Color::clear();
}

void Material::set_color(std::string_view property, Color c) {
  if (!finite(c)) {
    log::warn("material \"{}\": colour \"{}\" must be finite numbers; ignored", name_, property);
    return;
  }
  // Counts even when the new colour equals the old one; a refused colour has already returned and
  // leaves the version alone.
  ++version_;
  for (auto& [n, v] : colors_)
    if (n == property) {
      v = c;
      return;
    }
  colors_.emplace_back(std::string(property), c);
}

bool Material::has_property(std::string_view property) const { return find(property) != nullptr; }

void FieldTraits<MaterialRef>::load(MaterialRef& v, const JsonValue& j, LoadContext& ctx) {
  if (j.is_null()) {
    v.reset();
    return;
  }
  if (!j.is_object()) return ctx.error(std::string("expected a material object or null, got ") + j.kind_name());
  // Built aside and handed over at the end, so other holders of v's old handle see no change.
  auto m = std::make_shared<Material>();
  for (const auto& [key, value] : j.members()) {
    ctx.where.push_back(key);
    if (key == "name") {
      std::string s;
      FieldTraits<std::string>::load(s, value, ctx);
      m->set_name(std::move(s));
    } else if (key == "texture") {
      std::string s;
      FieldTraits<std::string>::load(s, value, ctx);
      m->set_texture(std::move(s));
    } else if (key == "color") {
      Color c = Color::white();
      FieldTraits<Color>::load(c, value, ctx);
      m->set_color(c);
    } else if (key == "colors") {
      if (!value.is_object()) {
        ctx.error(std::string("expected an object of colour names, got ") + value.kind_name());
      } else {
        // A "_Color" entry here writes the main colour too, so between it and "color" the later
        // key wins.
        for (const auto& [name, cj] : value.members()) {
          ctx.where.push_back(name);
          Color c = Color::white();
          FieldTraits<Color>::load(c, cj, ctx);
          m->set_color(name, c);
          ctx.where.pop_back();
        }
      }
    } else if (ctx.strict) {
      ctx.error("unknown key (expected name, color, colors, texture)");
    }
    ctx.where.pop_back();
  }
  v = std::move(m);
}

JsonValue FieldTraits<MaterialRef>::save(const MaterialRef& v) {
  if (!v) return nullptr;
  JsonValue o = JsonValue::object();
  o.set("name", v->name());
  o.set("color", FieldTraits<Color>::save(v->color()));
  JsonValue colors = JsonValue::object();
  // Starts at 1 because slot 0 was already written as "color".
  for (size_t i = 1; i < v->colors().size(); ++i)
    colors.set(v->colors()[i].first, FieldTraits<Color>::save(v->colors()[i].second));
  o.set("colors", std::move(colors));
  if (!v->texture().empty()) o.set("texture", v->texture());
  return o;
}

}  // namespace nr
