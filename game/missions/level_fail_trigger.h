// LevelFailTrigger: a trigger volume that loses the level when the player touches it (a spike
// line, a drop into the river).
//
// In a scene: on an object with a trigger collider inside a level object. It has no fields.
// Only colliders tagged "Player" count; enemies and props pass through and it stays armed.
#pragma once

#include "game/core/game_elements.h"

namespace nr::game {

class LevelFailTrigger : public GameElements {
  NR_COMPONENT(LevelFailTrigger, GameElements)
 public:
  void on_trigger_enter(Collider& other) override;
};

}  // namespace nr::game
