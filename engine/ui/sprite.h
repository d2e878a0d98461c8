// Sprite: the name of a picture a widget shows ("menu/btn_play"); empty shows none. The window
// maps names to the pictures it has generated. Names are interned, so copying a sprite from one
// widget to another costs nothing per frame.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/name.h"
#include "engine/reflect/field_codec.h"

namespace nr {

class Sprite {
 public:
  Sprite() = default;
  explicit Sprite(std::string_view name) : name_(name) {}

  const std::string& name() const { return name_.str(); }
  bool empty() const { return name_.empty(); }
  explicit operator bool() const { return !empty(); }
  bool operator==(const Sprite&) const = default;

  // A name scene data may give: printable, no control characters, at most 256 bytes.
  static bool valid_name(std::string_view name);

 private:
  Name name_;
};

// Scene data: the picture's name as a string, or null (or "") for none.
template <>
struct FieldTraits<Sprite> : PlainFieldTraits<Sprite> {
  static std::string type_name() { return "sprite"; }
  static void load(Sprite& v, const JsonValue& j, LoadContext& ctx);
  static JsonValue save(const Sprite& v);
};

}  // namespace nr
