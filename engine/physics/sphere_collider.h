// SphereCollider: a ball around the collider's centre. Under a non-uniform scale the largest
// axis scales the radius.
//
// Scene data (besides the fields of every collider, see collider.h):
//   "radius"  0.5, above 0
#pragma once

#include "engine/physics/collider.h"
#include "engine/physics/positive.h"

namespace nr {

class SphereCollider : public Collider {
  NR_COMPONENT(SphereCollider, Collider)
 public:
  float radius() const { return radius_.value; }
  void set_radius(float r);
  Shape shape() const override;
  static void reflect(TypeBuilder<SphereCollider>& t);

 private:
  Positive<float> radius_{0.5f};
};

}  // namespace nr
