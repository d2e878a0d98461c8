// Timer: The level countdown and its medals.
// Declared here so that the hub's look-ups are real; its fields and behaviour come with the
// level-play work.
#pragma once

#include "game/core/game_elements.h"

namespace nr::game {

class Timer : public GameElements {
  NR_COMPONENT(Timer, GameElements)
};

}  // namespace nr::game
