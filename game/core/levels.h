// Levels: marks the level container. Its children are the level objects, child 0 is level 0;
// each carries a LevelView.
#pragma once

#include "game/core/game_elements.h"

namespace nr::game {

class Levels : public GameElements {
  NR_COMPONENT(Levels, GameElements)
 public:
  // Levels 0 to GeneralController::kLastLevel, each child carrying a LevelView.
  void check_data(std::vector<std::string>& problems) const override;
};

}  // namespace nr::game
