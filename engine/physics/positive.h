// Positive<V>: a designer-set amount that must be above zero (a collider's size, a body's mass).
// Scene data giving zero, a negative number or NaN is a load error naming the field, so no
// degenerate shape or massless body ever reaches the physics world.
#pragma once

#include <cmath>
#include <string>

#include "engine/reflect/field_codec.h"

namespace nr {

template <class V>
struct Positive {
  V value{};
};

template <>
struct FieldTraits<Positive<float>> : PlainFieldTraits<Positive<float>> {
  static std::string type_name() { return "float above 0"; }
  static void load(Positive<float>& v, const JsonValue& j, LoadContext& ctx) {
    if (!j.is_number()) return ctx.error(std::string("expected a number above 0, got ") + j.kind_name());
    double d = j.as_number();
    if (!std::isfinite(d) || d <= 0 || d > 1e9) return ctx.error("expected a number above 0, got " + j.dump());
    v.value = float(d);
  }
  static JsonValue save(const Positive<float>& v) { return JsonValue(double(v.value)); }
};

template <>
struct FieldTraits<Positive<Vec3>> : PlainFieldTraits<Positive<Vec3>> {
  static std::string type_name() { return "vec3 above 0"; }
  static void load(Positive<Vec3>& v, const JsonValue& j, LoadContext& ctx) {
    float f[3];
    if (!load_numbers(j, f, 3, ctx, "[x, y, z]")) return;
    for (float x : f)
      if (!(x > 0) || x > 1e9f) return ctx.error("expected three sizes above 0, got " + j.dump());
    v.value = {f[0], f[1], f[2]};
  }
  static JsonValue save(const Positive<Vec3>& v) { return FieldTraits<Vec3>::save(v.value); }
};

}  // namespace nr
