// LevelSelection: the level map. Its process-wide `levelSelected` and `isTimeUp` carry the chosen
// level into the gameplay scene. The screen's behaviour comes with the menus.
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"

namespace nr::game {

class LevelSelection : public Component {
  NR_COMPONENT(LevelSelection, Component)
 public:
  static inline int levelSelected = 0;
  static inline bool isTimeUp = false;
};

}  // namespace nr::game
