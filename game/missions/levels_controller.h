// LevelsController: the task-based level controller. Its children are the level objects, level
// 1 first; it walks the chosen level's task objects one at a time.
// Its fields are declared here for the hub's look-ups; its behaviour comes with the task-based
// levels.
#pragma once

#include <vector>

#include "game/missions/x_level.h"
#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"

namespace nr::game {

class LevelsUIManager;

class LevelsController : public Component {
  NR_COMPONENT(LevelsController, Component)
 public:
  NR_FIELD(int, currentLevel, "replaced on the first frame by the level chosen for the scene") = 2;
  NR_FIELD(xLevel, m_level, "state: the task list of the level played");
  NR_FIELD(std::vector<float>, levelTime, "seconds of each level, by level");
  NR_FIELD(std::vector<float>, levelHealth, "the player's health in each level, by level");
  NR_FIELD(bool, shouldShowLevelCompleteStars, "the win shows medals") = false;
  NR_FIELD(std::vector<int>, EnvNoForEachLevel, "the environment of each level, by level");
  NR_FIELD(Ref<LevelsUIManager>, m_levelUIManager, "the levels' screens");
  NR_FIELD(Ref<GameObject>, minimapIconsParent, "parent of the minimap icons");

  // The number of level objects (the children of this object).
  int totalLevels() const;
};

}  // namespace nr::game
