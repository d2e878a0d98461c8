// PlayerChange: Switches the player between the vehicle and the on-foot soldier, with the enemy cameras and death scenes.
// Declared here so that the hub's look-ups are real; its fields and behaviour come with the
// level-play work.
#pragma once

#include "game/core/game_elements.h"

namespace nr::game {

class PlayerChange : public GameElements {
  NR_COMPONENT(PlayerChange, GameElements)
};

}  // namespace nr::game
