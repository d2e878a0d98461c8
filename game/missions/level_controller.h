// LevelController: Activates the chosen level, places the enemies and walks the destination chain.
// Declared here so that the hub's look-ups are real; its fields and behaviour come with the
// level-play work.
#pragma once

#include "game/core/game_elements.h"

namespace nr::game {

class LevelController : public GameElements {
  NR_COMPONENT(LevelController, GameElements)
};

}  // namespace nr::game
