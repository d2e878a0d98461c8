// GeneralController: The level play flow: panels, pause, win, loss, time-up and rewards.
// Declared here so that the hub's look-ups are real; its fields and behaviour come with the
// level-play work.
#pragma once

#include "game/core/game_elements.h"

namespace nr::game {

class GeneralController : public GameElements {
  NR_COMPONENT(GeneralController, GameElements)
};

}  // namespace nr::game
