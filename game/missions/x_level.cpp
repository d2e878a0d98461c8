#include "game/missions/x_level.h"

namespace nr::game {

bool xLevel::isACharacter() const {
  if (m_LevelTasks.empty() || currentLevelTaskNo < 0 || size_t(currentLevelTaskNo) >= m_LevelTasks.size()) return false;
  return m_LevelTasks[size_t(currentLevelTaskNo)] == LevelTask::none && size_t(currentLevelTaskNo) + 1 < m_LevelTasks.size();
}

bool xLevel::areAllLevelTasksComplete() const {
  if (m_LevelTasks.empty() || currentLevelTaskNo < 0 || size_t(currentLevelTaskNo) >= m_LevelTasks.size()) return false;
  return m_LevelTasks[size_t(currentLevelTaskNo)] == LevelTask::none && size_t(currentLevelTaskNo) + 1 == m_LevelTasks.size();
}

}  // namespace nr::game
