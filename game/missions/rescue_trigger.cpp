// RescueTrigger: reaching one hostage.
#include "game/missions/rescue_trigger.h"

#include "engine/core/game_object.h"
#include "engine/log/log.h"

namespace nr::game {

// Latches one hostage as reached when the player's body comes within range during the current
// task; it does not finish the task itself, as RescueExit polls the flag.
NR_REGISTER_COMPONENT(RescueTrigger)

Vec3 RescueTrigger::spot() const {
  // Read afresh on each call, so the spot follows a hostage that moves.
  const GameObject* h = hostage.get();
  return h ? h->transform().position() : object().transform().position();
}

std::vector<Vec3> RescueTrigger::goal_spots() const { return {spot()}; }

void RescueTrigger::update() {
  if (rescued_ || !task_is_current()) return;
  GameObject* body = current_body();
  if (!body || !within(body->transform().position(), spot())) return;
  rescued_ = true;
  log::info("{} (RescueTrigger): hostage reached", object().path());
  if (GameObject* h = hostage.get()) h->set_active(false);
}

}  // namespace nr::game
