// LevelCompleteTrigger: a trigger volume that completes the current destination when the player
// drives or walks into it, once.
//
// In a scene: on an object with a trigger collider, usually inside a destination object. It has
// no fields. Only colliders tagged "Player" count; the volume switches itself off after use.
#pragma once

#include "game/core/game_elements.h"

namespace nr::game {

class LevelCompleteTrigger : public GameElements {
  NR_COMPONENT(LevelCompleteTrigger, GameElements)
 public:
  void on_trigger_enter(Collider& other) override;
};

}  // namespace nr::game
