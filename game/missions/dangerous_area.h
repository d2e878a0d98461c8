// DangerousArea: a zone that sounds a warning while the player is inside it (the transformers,
// a crumbling edge).
//
// In a scene: on an object with a trigger collider. It has no fields; the warning is the sound
// controller's second ambience channel (OtherSource2).
#pragma once

#include "game/core/game_elements.h"

namespace nr::game {

class DangerousArea : public GameElements {
  NR_COMPONENT(DangerousArea, GameElements)
 public:
  void on_trigger_enter(Collider& other) override;
  void on_trigger_exit(Collider& other) override;
};

}  // namespace nr::game
