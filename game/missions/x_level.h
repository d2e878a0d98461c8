// xLevel: the task list of the level being played, owned by LevelsController.
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/reflect/record.h"
#include "engine/reflect/ref_codec.h"
#include "game/missions/level_task.h"

namespace nr {
class GameObject;
}

namespace nr::game {

struct xLevel {
  NR_RECORD(xLevel)
  NR_FIELD(std::vector<LevelTask>, m_LevelTasks, "state: one entry per child of the level object, then a closing none");
  NR_FIELD(std::vector<Ref<GameObject>>, m_LevelTaskObjects, "state: the child of each entry; the closing one is empty");
  NR_FIELD(int, currentLevelTaskNo, "state: the current entry; -1 before the first task") = -1;

  // The current entry is a character (a child that is not a task), not the closing entry.
  bool isACharacter() const;
  // The current entry is the closing entry: every task is done.
  bool areAllLevelTasksComplete() const;
  void InitializeLevel() { currentLevelTaskNo = -1; }

  // The current entry's task object; null before the first task, at the closing entry or past
  // the list.
  GameObject* current_object() const;
};

}  // namespace nr::game
