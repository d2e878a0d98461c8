// xLevel: the task list of the level being played, owned by LevelsController.
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/reflect/record.h"
#include "engine/reflect/ref_codec.h"
#include "game/missions/level_task.h"

namespace nr::game {

struct xLevel {
  // One entry per child of the level object, plus a closing `none` entry.
  std::vector<LevelTask> m_LevelTasks;
  std::vector<Ref<GameObject>> m_LevelTaskObjects;
  int currentLevelTaskNo = -1;

  // The current entry is a character (a child that is not a task), not the closing entry.
  bool isACharacter() const;
  // The current entry is the closing entry: every task is done.
  bool areAllLevelTasksComplete() const;
  void InitializeLevel() { currentLevelTaskNo = -1; }

  static void reflect(RecordBuilder<xLevel>& r) {
    r.field("m_LevelTasks", &xLevel::m_LevelTasks);
    r.field("m_LevelTaskObjects", &xLevel::m_LevelTaskObjects);
    r.field("currentLevelTaskNo", &xLevel::currentLevelTaskNo);
  }
};

}  // namespace nr::game
