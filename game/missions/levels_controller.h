// LevelsController: the task-based level controller. Its children are the level objects, level
// 1 first; it walks the chosen level's task objects one at a time.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"
#include "game/missions/x_level.h"

namespace nr::game {

class LevelsUIManager;

// In a scene: on the object whose children are the levels (level 1 first). A level's children
// are its tasks, in order; a child's name says its kind ("Jump_ParachuteLanding",
// "Drive_DrivingLevelTask"); a child whose name holds no kind is a character (a hostage, a
// prop) and keeps its own active state. Whatever finishes a task (a landing zone, a target
// counter) calls ChangeLevelTask; after the last task the level counts as won 2 seconds later
// and "LevelsUnlocked" is raised.
class LevelsController : public Component {
  NR_COMPONENT(LevelsController, Component)
 public:
  NR_FIELD(int, currentLevel, "the level played, from 1; replaced on the first frame by the navigator's") = 2;
  NR_FIELD(xLevel, m_level, "state: the task list of the level");
  NR_FIELD(std::vector<float>, levelTime, "designer table per level (not read by the game)");
  NR_FIELD(std::vector<float>, levelHealth, "designer table per level (not read by the game)");
  NR_FIELD(bool, shouldShowLevelCompleteStars, "state: written at the win, true unless the last level was won") = false;
  NR_FIELD(std::vector<int>, EnvNoForEachLevel, "designer table per level (not read by the game)");
  NR_FIELD(Ref<LevelsUIManager>, m_levelUIManager, "state: the weapon controls, found on the first frame");
  NR_FIELD(Ref<GameObject>, minimapIconsParent, "holder of the current task's minimap icons, cleared after each task");

  static void reflect(TypeBuilder<LevelsController>& t);
  void check_data(std::vector<std::string>& problems) const override;
  void start() override;

  // The number of level objects (the children of this object).
  int totalLevels() const;
  // The current task object; null before the first task and once every task is done.
  GameObject* getCurrentLevelTask() const;

  void SetLevelTasks(GameObject* currentLevelObject);
  void ChangeLevelTask();

 private:
  void ActivateLevel();
  void LevelComplete();
  void clear_minimap_icons();
};

}  // namespace nr::game
