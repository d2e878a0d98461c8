// LevelsController: choosing the level, building its task list, moving from task to task and
// recording the win.
#include "game/missions/levels_controller.h"

#include <array>
#include <string_view>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/scene_error.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/prefs/preferences.h"
#include "game/combat/levels_ui_manager.h"
#include "game/core/pref_keys.h"
#include "game/menus/menu_support.h"
#include "game/menus/scene_controller.h"

namespace nr::game {

NR_REGISTER_COMPONENT(LevelsController)

namespace {
// The kinds in the order a task name is searched for them: `none` first, so a child whose name
// holds "none" is a `none` entry (and hidden) before any later kind is tried.
constexpr std::array<std::pair<std::string_view, LevelTask>, 6> kTaskNames{{
    {"none", LevelTask::none},
    {"ParachuteLanding", LevelTask::ParachuteLanding},
    {"ShootingLevelTask", LevelTask::ShootingLevelTask},
    {"DrivingLevelTask", LevelTask::DrivingLevelTask},
    {"RescueLevelTask", LevelTask::RescueLevelTask},
    {"RocketLevelTask", LevelTask::RocketLevelTask},
}};
// The kind a task object's name holds, and whether it holds any.
std::pair<LevelTask, bool> find_kind(const std::string& name) {
  for (const auto& [text, task] : kTaskNames)
    if (name.find(text) != std::string::npos) return {task, true};
  return {LevelTask::none, false};
}

LevelTask task_kind(const std::string& name) { return find_kind(name).first; }
}  // namespace

void LevelsController::reflect(TypeBuilder<LevelsController>& t) {
  t.op("ChangeLevelTask", &LevelsController::ChangeLevelTask);
  t.op("SetLevelTasks", &LevelsController::SetLevelTasks);
  t.op("LevelComplete", &LevelsController::LevelComplete);
}

void LevelsController::check_data(std::vector<std::string>& problems) const {
  if (!minimapIconsParent.was_set())
    problems.push_back("minimapIconsParent: not set (the finished task's minimap icons would stay on the map)");
  if (object().child_count() == 0) problems.push_back("has no level objects (its children are the levels, level 1 first)");
  // A level shown in scene data starts its tasks as the scene loads, before the level is chosen.
  for (size_t i = 0; i < object().child_count(); ++i) {
    const GameObject& level = *object().child(i);
    if (!level.active_self()) continue;
    for (size_t k = 0; k < level.child_count(); ++k) {
      const GameObject& task = *level.child(k);
      if (task.active_self() && task_kind(task.name()) != LevelTask::none) {
        problems.push_back("level object " + std::to_string(i + 1) + " (\"" + level.name() + "\") and its task \"" +
                           task.name() + "\" are active in scene data: the task would start before the level is chosen");
        break;
      }
    }
  }
}

int LevelsController::totalLevels() const { return int(object().child_count()); }

GameObject* LevelsController::getCurrentLevelTask() const { return m_level.current_object(); }

void LevelsController::start() {
  m_levelUIManager = LevelsUIManager::instance;
  if (SceneController* navigator = SceneController::instance.get())
    currentLevel = navigator->currentLevel;
  else
    log::warn("{} (LevelsController): no SceneController in the run; playing level {}", object().path(), currentLevel);
  ActivateLevel();
}

void LevelsController::ActivateLevel() {
  bool found = false;
  // Re-read the count each time: a level's own steps run as it is activated.
  for (size_t i = 0; i < object().child_count(); ++i) {
    GameObject* level = object().child(i);
    if (int(i) + 1 == currentLevel) {
      // The tasks are hidden before the level shows, so none of them starts early.
      SetLevelTasks(level);
      level->set_active(true);
      found = true;
    } else {
      level->set_active(false);
    }
  }
  if (!found) {
    log::warn("{} (LevelsController): level {} has no level object ({} levels); no task is shown", object().path(),
              currentLevel, totalLevels());
    // A list left in scene data belongs to no level of this scene.
    m_level.m_LevelTasks.clear();
    m_level.m_LevelTaskObjects.clear();
    m_level.InitializeLevel();
  }
  ChangeLevelTask();
}

void LevelsController::SetLevelTasks(GameObject* level) {
  if (!level) throw_scene_error("SetLevelTasks: no level object given");
  const size_t n = level->child_count();
  m_level.m_LevelTasks.assign(n + 1, LevelTask::none);
  m_level.m_LevelTaskObjects.assign(n + 1, Ref<GameObject>{});
  for (size_t i = 0; i < n; ++i) {
    GameObject* child = level->child(i);
    m_level.m_LevelTaskObjects[i] = child;
    const auto [task, named] = find_kind(child->name());
    if (!named) continue;  // a character: left as it is
    m_level.m_LevelTasks[i] = task;
    child->set_active(false);
  }
  m_level.m_LevelTasks[n] = LevelTask::none;  // the closing entry
}

void LevelsController::clear_minimap_icons() {
  GameObject* icons = minimapIconsParent.get();
  if (!icons) return;  // none in this scene (the checker reports it)
  for (size_t i = 0; i < icons->child_count(); ++i) world().destroy(*icons->child(i));
}

void LevelsController::ChangeLevelTask() {
  xLevel& l = m_level;
  // No level chosen, or every task already done: there is nothing to move on to, and the win
  // is scheduled only once.
  if (l.m_LevelTasks.empty() || currentLevel < 1 || currentLevel > totalLevels()) return;
  if (l.areAllLevelTasksComplete()) return;
  if (l.m_LevelTaskObjects.size() != l.m_LevelTasks.size())
    throw_scene_error("m_level: " + std::to_string(l.m_LevelTasks.size()) + " tasks but " +
                      std::to_string(l.m_LevelTaskObjects.size()) + " task objects");
  if (l.currentLevelTaskNo < -1 || size_t(l.currentLevelTaskNo + 1) >= l.m_LevelTasks.size())
    throw_scene_error("m_level.currentLevelTaskNo " + std::to_string(l.currentLevelTaskNo) + " is outside the task list (" +
                      std::to_string(l.m_LevelTasks.size()) + " entries)");
  do {
    if (l.currentLevelTaskNo != -1 && !l.isACharacter()) {
      clear_minimap_icons();
      if (GameObject* done = l.current_object()) done->set_active(false);
    }
    ++l.currentLevelTaskNo;
  } while (l.isACharacter());

  if (l.areAllLevelTasksComplete()) {
    invoke("LevelComplete", 2.0f);
    return;
  }
  GameObject& next = *at(l.m_LevelTaskObjects, l.currentLevelTaskNo);
  log::info("m_level.m_LevelTaskObjects [m_level.currentLevelTaskNo]:{} (GameObject)", next.name());
  next.set_active(true);
}

void LevelsController::LevelComplete() {
  const int c = currentLevel;
  const int L = totalLevels();
  Preferences& prefs = menu_prefs(world());
  if (prefs.get_int(keys::kLevelsUnlocked) < c + 1 && c < L) prefs.set_int(keys::kLevelsUnlocked, c + 1);
  shouldShowLevelCompleteStars = c != L;
}

}  // namespace nr::game
