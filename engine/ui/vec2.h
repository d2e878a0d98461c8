// Vec2: a 2D vector of widget layout (anchors, pivots, offsets, sizes, screen points).
#pragma once

#include <cmath>
#include <string>

#include "engine/reflect/field_codec.h"

namespace nr {

struct Vec2 {
  float x = 0, y = 0;

  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vec2&) const = default;
  bool is_finite() const { return std::isfinite(x) && std::isfinite(y); }
};

// Component-wise product (a size scaled by a pivot or an anchor).
constexpr Vec2 scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

// Scene data: [x, y] of finite numbers.
template <>
struct FieldTraits<Vec2> : PlainFieldTraits<Vec2> {
  static std::string type_name() { return "vec2"; }
  static void load(Vec2& v, const JsonValue& j, LoadContext& ctx) {
    float f[2];
    if (load_numbers(j, f, 2, ctx, "[x, y]")) v = {f[0], f[1]};
  }
  static JsonValue save(const Vec2& v) {
    JsonValue a = JsonValue::array();
    a.push_back(v.x);
    a.push_back(v.y);
    return a;
  }
};

}  // namespace nr
