// BoxCollider: its size, checked before it reaches the physics world.
#include "engine/physics/box_collider.h"

#include "engine/log/log.h"

namespace nr {

NR_REGISTER_COMPONENT(BoxCollider)

void BoxCollider::set_size(Vec3 s) {
  if (!(s.x > 0 && s.y > 0 && s.z > 0) || !s.is_finite()) {
    log::warn("{} (BoxCollider): size [{}, {}, {}] ignored: every edge must be above 0", object().path(), s.x, s.y,
              s.z);
    return;
  }
  size_.value = s;
  shape_changed();
}

Collider::Shape BoxCollider::shape() const {
  Shape s;
  s.kind = Shape::Kind::box;
  s.size = size_.value;
  return s;
}

}  // namespace nr
