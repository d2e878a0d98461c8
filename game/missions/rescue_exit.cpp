// RescueExit: every hostage reached, then the exit.
#include "game/missions/rescue_exit.h"

#include "engine/core/game_object.h"
#include "game/missions/rescue_trigger.h"

namespace nr::game {

// While its task is current, counts the unreached hostages afresh each frame and finishes the task
// once none is left and the player's body is within range of this object.
NR_REGISTER_COMPONENT(RescueExit)

void RescueExit::check_data(std::vector<std::string>& problems) const {
  TaskFinisher::check_data(problems);
  if (task() && hostages().empty()) problems.push_back("its task has no RescueTrigger (no hostage to rescue)");
}

std::vector<RescueTrigger*> RescueExit::hostages() const {
  const GameObject* t = task();
  return t ? t->get_components_in_children<RescueTrigger>(true) : std::vector<RescueTrigger*>{};
}

int RescueExit::hostages_left() const {
  int left = 0;
  for (const RescueTrigger* h : hostages()) left += h->rescued() ? 0 : 1;
  return left;
}

void RescueExit::update() {
  // An empty hostage list also gives 0 left, so a task without a RescueTrigger ends on reaching
  // the exit alone.
  if (!task_is_current() || hostages_left() > 0) return;
  GameObject* body = current_body();
  if (body && within(body->transform().position(), object().transform().position()))
    finish("every hostage out through the exit");
}

}  // namespace nr::game
