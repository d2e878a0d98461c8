// BoxCollider: a box around the collider's centre.
#pragma once

#include "engine/physics/collider.h"
#include "engine/physics/positive.h"

namespace nr {

class BoxCollider : public Collider {
  NR_COMPONENT(BoxCollider, Collider)
 public:
  Vec3 size() const { return size_.value; }
  // Every edge must be above 0 and finite; anything else is refused with a warning.
  void set_size(Vec3 size);
  Shape shape() const override;

 private:
  NR_FIELD_AS("size", Positive<Vec3>, size_, "edge lengths along the object's x, y and z, each above 0"){{1, 1, 1}};
};

}  // namespace nr
