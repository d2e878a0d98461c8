// AnimValue: one keyed or target value of an animated property, 1 to 4 numbers (an alpha, a
// position, a colour). Scene data writes it as a number, true/false, or an array of 1-4 numbers.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/math/color.h"
#include "engine/math/vec3.h"
#include "engine/reflect/field_codec.h"

namespace nr {

struct AnimValue {
  std::array<float, 4> v{0, 0, 0, 0};
  uint8_t n = 0;  // how many of v are set

  AnimValue() = default;
  explicit AnimValue(float x) : v{x, 0, 0, 0}, n(1) {}
  explicit AnimValue(Vec3 p) : v{p.x, p.y, p.z, 0}, n(3) {}
  explicit AnimValue(Color c) : v{c.r, c.g, c.b, c.a}, n(4) {}

  float scalar() const { return v[0]; }
  Vec3 vec3() const { return {v[0], v[1], v[2]}; }
  Color color() const { return {v[0], v[1], v[2], v[3]}; }
  bool operator==(const AnimValue& o) const { return n == o.n && v == o.v; }
};

// Component-wise a + (b - a) * t over the numbers of `a`.
AnimValue lerp(const AnimValue& a, const AnimValue& b, float t);

template <>
struct FieldTraits<AnimValue> : PlainFieldTraits<AnimValue> {
  static std::string type_name() { return "animated value"; }
  static void load(AnimValue& v, const JsonValue& j, LoadContext& ctx);
  static JsonValue save(const AnimValue& v);
};

}  // namespace nr
