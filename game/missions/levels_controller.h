// LevelsController: the task-based level controller. Its children are the level objects, level
// 1 first; it walks the chosen level's task objects one at a time.
// Its fields are declared here for the hub's look-ups; its behaviour comes with the task-based
// levels.
//
// Scene fields: currentLevel (replaced on the first frame by the level chosen for the scene),
// levelTime, levelHealth, EnvNoForEachLevel (designer tables), minimapIconsParent.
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
  int currentLevel = 2;
  xLevel m_level;
  std::vector<float> levelTime;
  std::vector<float> levelHealth;
  bool shouldShowLevelCompleteStars = false;
  std::vector<int> EnvNoForEachLevel;
  Ref<LevelsUIManager> m_levelUIManager;
  Ref<GameObject> minimapIconsParent;

  // The number of level objects (the children of this object).
  int totalLevels() const;
  static void reflect(TypeBuilder<LevelsController>& t);
};

}  // namespace nr::game
