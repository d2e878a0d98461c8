// View: holds the level container.
//
// Scene fields: level (required): the object carrying Levels, whose children are the level
// objects in level-number order.
#pragma once

#include "game/core/game_elements.h"

namespace nr::game {

class Levels;

class View : public GameElements {
  NR_COMPONENT(View, GameElements)
 public:
  Ref<Levels> level;
  static void reflect(TypeBuilder<View>& t);
};

}  // namespace nr::game
