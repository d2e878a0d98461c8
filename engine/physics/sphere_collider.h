// SphereCollider: a ball around the collider's centre. Under a non-uniform scale the largest
// axis scales the radius.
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

 private:
  NR_FIELD_AS("radius", Positive<float>, radius_, "above 0"){0.5f};
};

}  // namespace nr
