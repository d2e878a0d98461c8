// HintController: Shows and hides the hint box.
// Declared here so that the hub's look-ups are real; its fields and behaviour come with the
// level-play work.
#pragma once

#include "game/core/game_elements.h"

namespace nr::game {

class HintController : public GameElements {
  NR_COMPONENT(HintController, GameElements)
};

}  // namespace nr::game
