// TaskFinisher: the one hand-over of a task to the next, and the task's minimap icons.
#include "game/missions/task_finisher.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "game/core/game_controller.h"
#include "game/missions/levels_controller.h"
#include "game/player/player_controller.h"

namespace nr::game {

// Finds its task by climbing the object tree to the LevelsController, compares it with the
// controller's current task, and lets finish advance the level only on a match. Derived finishers
// call finish when their goal is met and may override goal_spots, which on_enable turns into
// minimap icons.
NR_REGISTER_COMPONENT(TaskFinisher)

namespace {
// How far above or below a goal still counts as being at it (a storey).
constexpr float kStorey = 3.0f;
}  // namespace

void TaskFinisher::check_data(std::vector<std::string>& problems) const {
  if (!task()) problems.push_back("is not inside a task object (a child of a level under a LevelsController)");
  // Written as a negation so that NaN is reported too.
  if (!(radius > 0)) problems.push_back("radius: " + std::to_string(radius) + " (must be above 0)");
}

LevelsController* TaskFinisher::levels() const { return object().get_component_in_parent<LevelsController>(true); }

GameObject* TaskFinisher::task() const {
  const LevelsController* lc = levels();
  if (!lc) return nullptr;
  // The task is the ancestor, or the object itself, whose grandparent is the controller. A
  // finisher one level inside a task fails the test on itself, then matches on its parent; one
  // placed on the level object runs out of parents and gives null.
  for (GameObject* o = &const_cast<GameObject&>(object()); o && o->parent(); o = o->parent())
    if (o->parent()->parent() == &lc->object()) return o;
  return nullptr;
}

bool TaskFinisher::task_is_current() const {
  const LevelsController* lc = levels();
  // task() is tested by itself so that a null current task cannot match a finisher that has no
  // task.
  return !finished_ && lc && task() && lc->getCurrentLevelTask() == task();
}

bool TaskFinisher::finish(const char* goal) {
  if (finished_) return false;
  LevelsController* lc = levels();
  if (!task_is_current()) {
    log::info("{} ({}): {} while its task is not the current one; ignored", object().path(), type().name, goal);
    return false;
  }
  // Set before the hand-over, so a report made during ChangeLevelTask is already refused.
  finished_ = true;
  log::info("{} ({}): {}; the task is done", object().path(), type().name, goal);
  lc->ChangeLevelTask();
  return true;
}

PlayerController* TaskFinisher::roster() const {
  GameController* gc = GameController::instance.get();
  return gc ? gc->m_playerController.get() : nullptr;
}

GameObject* TaskFinisher::current_body() const {
  PlayerController* r = roster();
  return r ? r->m_player() : nullptr;
}

// With radius 4, offsets of 3 and 2 across the ground give 13 against 16 and pass, but a height
// difference of 3.5 still fails.
bool TaskFinisher::within(Vec3 point, Vec3 centre) const {
  const float dx = point.x - centre.x, dz = point.z - centre.z;
  return dx * dx + dz * dz <= radius * radius && std::fabs(point.y - centre.y) <= kStorey;
}

std::vector<Vec3> TaskFinisher::goal_spots() const { return {object().transform().position()}; }

void TaskFinisher::on_enable() {
  // Checked only at enabling: a finisher enabled before its task becomes current gets no icons
  // until it is enabled again.
  if (!task_is_current()) return;
  LevelsController* lc = levels();
  GameObject* holder = lc->minimapIconsParent.get();
  if (!holder) return;  // the level controller's checker reports it
  for (const Vec3& spot : goal_spots()) {
    GameObject& icon = world().create_object(task()->name() + " goal", holder);
    icon.transform().set_position(spot);
  }
}

}  // namespace nr::game
