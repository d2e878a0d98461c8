// LevelView: One level object under Levels: its destinations, starting point, enemies and timed start objects.
// Declared here so that the hub's look-ups are real; its fields and behaviour come with the
// level-play work.
#pragma once

#include "game/core/game_elements.h"

namespace nr::game {

class LevelView : public GameElements {
  NR_COMPONENT(LevelView, GameElements)
};

}  // namespace nr::game
