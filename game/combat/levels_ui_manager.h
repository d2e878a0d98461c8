// LevelsUIManager: The weapon buttons of the task-based scenes.
// Declared here so that the hub's look-ups are real; its fields and behaviour come with the
// level-play work.
#pragma once

#include "game/core/game_elements.h"

namespace nr::game {

class LevelsUIManager : public Component {
  NR_COMPONENT(LevelsUIManager, Component)
};

}  // namespace nr::game
