// Reading and blending animated values.
#include "engine/anim/anim_value.h"

#include <cmath>

namespace nr {

// Converts animated values between scene JSON and a count with up to four floats, and blends two
// of them over the first one's count. Loading assigns the caller's value only after the input has
// passed its checks, so a rejected input leaves it unchanged.
AnimValue lerp(const AnimValue& a, const AnimValue& b, float t) {
  AnimValue r = a;
  for (int i = 0; i < a.n; ++i) r.v[i] = a.v[i] + (b.v[i] - a.v[i]) * t;
  return r;
}

void FieldTraits<AnimValue>::load(AnimValue& v, const JsonValue& j, LoadContext& ctx) {
  if (j.is_bool()) {
    v = AnimValue(j.as_bool() ? 1.0f : 0.0f);
    return;
  }
  if (j.is_number()) {
    double d = j.as_number();
    // The bound lies below the largest float, about 3.4e38, so the narrowing cannot overflow.
    if (!std::isfinite(d) || std::fabs(d) > 3.0e38) return ctx.error("number out of range");
    v = AnimValue(float(d));
    return;
  }
  if (!j.is_array() || j.size() < 1 || j.size() > 4)
    return ctx.error(std::string("expected a number or an array of 1 to 4 numbers, got ") +
                     (j.is_array() ? "an array of " + std::to_string(j.size()) : j.kind_name()));
  float f[4] = {0, 0, 0, 0};
  if (!load_numbers(j, f, j.size(), ctx, "1 to 4 numbers")) return;
  AnimValue r;
  r.n = uint8_t(j.size());
  for (size_t i = 0; i < j.size(); ++i) r.v[i] = f[i];
  v = r;
}

JsonValue FieldTraits<AnimValue>::save(const AnimValue& v) {
  // A single number is saved bare, so a loaded true or [1] is written as 1.
  if (v.n == 1) return JsonValue(double(v.v[0]));
  JsonValue a = JsonValue::array();
  for (int i = 0; i < v.n; ++i) a.push_back(double(v.v[i]));
  return a;
}

}  // namespace nr
