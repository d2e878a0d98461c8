// PickAbleObjectsPicker: offers the pick-up button while the player is in reach of a pickable
// object.
//
// In a scene: on the player's body (the vehicle or the soldier), which has a collider. It has no
// fields. A pickable object carries, as a child, a trigger volume tagged "PickObj"; the object
// picked up is that volume's parent. With two in reach, the last one entered is picked.
#pragma once

#include "game/core/game_elements.h"

namespace nr::game {

class PickAbleObjectsPicker : public GameElements {
  NR_COMPONENT(PickAbleObjectsPicker, GameElements)
 public:
  void on_trigger_enter(Collider& other) override;
  void on_trigger_exit(Collider& other) override;
};

}  // namespace nr::game
