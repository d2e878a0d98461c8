// MoveForward: moves its object steadily along its own forward (z) axis.
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"

namespace nr::game {

// On a prop that drifts or drives past in a staged scene.
class MoveForward : public Component {
  NR_COMPONENT(MoveForward, Component)
 public:
  NR_FIELD(float, moveSpeed, "units per second along the object's own z axis (negative goes backwards)") = 0;

  void update() override;
};

}  // namespace nr::game
