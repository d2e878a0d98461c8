// xLevel: where the task sequence stands.
#include "game/missions/x_level.h"

#include "engine/core/game_object.h"

namespace nr::game {

namespace {
// The current entry is `none` and whether it is the closing one; false for no current entry.
bool at_none(const xLevel& l, bool closing) {
  const int n = l.currentLevelTaskNo;
  if (l.m_LevelTasks.empty() || n < 0 || size_t(n) >= l.m_LevelTasks.size()) return false;
  return l.m_LevelTasks[size_t(n)] == LevelTask::none && (size_t(n) + 1 == l.m_LevelTasks.size()) == closing;
}
}  // namespace

bool xLevel::isACharacter() const { return at_none(*this, false); }

bool xLevel::areAllLevelTasksComplete() const { return at_none(*this, true); }

GameObject* xLevel::current_object() const {
  const int n = currentLevelTaskNo;
  if (n < 0 || size_t(n) >= m_LevelTaskObjects.size()) return nullptr;
  return m_LevelTaskObjects[size_t(n)].get();
}

}  // namespace nr::game
