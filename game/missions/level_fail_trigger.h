// LevelFailTrigger: a trigger volume that loses the level when the player touches it (a spike
// line, a drop into the river).
//
// In a scene: on an object with a trigger collider inside a level object. Only colliders tagged
// "Player" count; enemies and props pass through and it stays armed. `reason` is what the failed
// panel says ended the level.
#pragma once

#include <string>

#include "engine/reflect/field_decl.h"
#include "game/core/game_elements.h"

namespace nr::game {

class LevelFailTrigger : public GameElements {
  NR_COMPONENT(LevelFailTrigger, GameElements)
 public:
  NR_FIELD(std::string, reason, "what the failed panel says ended the level") = "You drove into the spikes.";

  void on_trigger_enter(Collider& other) override;
};

}  // namespace nr::game
