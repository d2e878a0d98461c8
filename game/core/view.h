// View: holds the level container.
#pragma once

#include "game/core/game_elements.h"

namespace nr::game {

class Levels;

class View : public GameElements {
  NR_COMPONENT(View, GameElements)
 public:
  NR_REQUIRED(Ref<Levels>, level,
              "the object carrying Levels; its children are the level objects, in level-number order");
};

}  // namespace nr::game
