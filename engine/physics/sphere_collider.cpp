// SphereCollider: its radius, checked before it reaches the physics world.
#include "engine/physics/sphere_collider.h"

#include <cmath>

#include "engine/log/log.h"

namespace nr {

NR_REGISTER_COMPONENT(SphereCollider)

void SphereCollider::set_radius(float r) {
  if (!(r > 0) || !std::isfinite(r)) {
    log::warn("{} (SphereCollider): radius {} ignored: it must be above 0", object().path(), r);
    return;
  }
  radius_.value = r;
  shape_changed();
}

Collider::Shape SphereCollider::shape() const {
  Shape s;
  s.kind = Shape::Kind::sphere;
  s.radius = radius_.value;
  return s;
}

}  // namespace nr
