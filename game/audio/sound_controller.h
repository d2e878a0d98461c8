// SoundController: The gameplay sound controller: music and jingles of the level states, the level's volume sliders.
// Declared here so that the hub's look-ups are real; its fields and behaviour come with the
// level-play work.
#pragma once

#include "game/core/game_elements.h"

namespace nr::game {

class SoundController : public GameElements {
  NR_COMPONENT(SoundController, GameElements)
};

}  // namespace nr::game
