// xLevel: the task list of the level being played, owned by LevelsController.
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/reflect/record.h"
#include "engine/reflect/ref_codec.h"
#include "game/missions/level_task.h"

namespace nr::game {

struct xLevel {
  NR_RECORD(xLevel)
  // One entry per child of the level object, plus a closing `none` entry.
  NR_FIELD(std::vector<LevelTask>, m_LevelTasks, "the tasks, in order");
  NR_FIELD(std::vector<Ref<GameObject>>, m_LevelTaskObjects, "the task objects, by task");
  NR_FIELD(int, currentLevelTaskNo, "state: the task under way") = -1;

  // The current entry is a character (a child that is not a task), not the closing entry.
  bool isACharacter() const;
  // The current entry is the closing entry: every task is done.
  bool areAllLevelTasksComplete() const;
  void InitializeLevel() { currentLevelTaskNo = -1; }
};

}  // namespace nr::game
