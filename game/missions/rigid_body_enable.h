// RigidBodyEnable: lets the soldier's walking body take physics again when his object is shown.
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"

namespace nr::game {

// Next to the first-person kit's movement controller (FPSRigidBodyWalker) on a soldier that a
// staged scene shows: when the object becomes active, his movement and walking body are
// switched on and his rigid body is made physical (not kinematic). No fields.
class RigidBodyEnable : public Component {
  NR_COMPONENT(RigidBodyEnable, Component)
 public:
  void on_enable() override;
  static void reflect(TypeBuilder<RigidBodyEnable>& t);
};

}  // namespace nr::game
