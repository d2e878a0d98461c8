// CapsuleCollider: radius, height and axis, checked before they reach the physics world.
#include "engine/physics/capsule_collider.h"

#include <cmath>

#include "engine/log/log.h"

namespace nr {

// Reads and writes the capsule's axis as scene data and guards its three settings. A setter
// refuses a bad value with a warning and keeps the old one. A good value is stored first, then
// shape_changed() tells the physics world, which calls shape() for the new numbers when it
// rebuilds.
NR_REGISTER_COMPONENT(CapsuleCollider)

void FieldTraits<CapsuleDirection>::load(CapsuleDirection& v, const JsonValue& j, LoadContext& ctx) {
  if (j.is_string()) {
    const std::string& s = j.as_string();
    if (s == "x" || s == "X")
      v = CapsuleDirection::x;
    else if (s == "y" || s == "Y")
      v = CapsuleDirection::y;
    else if (s == "z" || s == "Z")
      v = CapsuleDirection::z;
    else
      ctx.error("expected \"x\", \"y\" or \"z\", got \"" + s + "\"");
    return;
  }
  // The range is tested before the cast, so 3 or -1 is an error that leaves v as it was, while 2
  // becomes z.
  if (!j.is_integer() || j.as_number() < 0 || j.as_number() > 2)
    return ctx.error("expected an axis: \"x\", \"y\", \"z\" or 0, 1, 2, got " + j.dump());
  v = CapsuleDirection(int(j.as_number()));
}

JsonValue FieldTraits<CapsuleDirection>::save(const CapsuleDirection& v) {
  return JsonValue(v == CapsuleDirection::x ? "x" : v == CapsuleDirection::y ? "y" : "z");
}

void CapsuleCollider::set_radius(float r) {
  // Written as !(r > 0) so that NaN, which fails every comparison, is refused too; isfinite then
  // stops infinity.
  if (!(r > 0) || !std::isfinite(r)) {
    log::warn("{} (CapsuleCollider): radius {} ignored: it must be above 0", object().path(), r);
    return;
  }
  radius_.value = r;
  shape_changed();
}

void CapsuleCollider::set_height(float h) {
  if (!(h > 0) || !std::isfinite(h)) {
    log::warn("{} (CapsuleCollider): height {} ignored: it must be above 0", object().path(), h);
    return;
  }
  height_.value = h;
  shape_changed();
}

void CapsuleCollider::set_direction(CapsuleDirection d) {
  int i = int(d);
  // A cast can put any int into the enum, so its type alone does not keep the axis within 0..2.
  if (i < 0 || i > 2) {
    log::warn("{} (CapsuleCollider): direction {} ignored: it must be x, y or z", object().path(), i);
    return;
  }
  direction_ = d;
  shape_changed();
}

Collider::Shape CapsuleCollider::shape() const {
  Shape s;
  s.kind = Shape::Kind::capsule;
  s.radius = radius_.value;
  s.height = height_.value;
  s.axis = int(direction_);
  return s;
}

}  // namespace nr
