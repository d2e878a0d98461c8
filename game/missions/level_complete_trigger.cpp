// LevelCompleteTrigger: the player reaching a destination's volume.
#include "game/missions/level_complete_trigger.h"

#include "engine/physics/collider.h"
#include "game/core/controller.h"
#include "game/core/game.h"
#include "game/missions/level_controller.h"

namespace nr::game {

// Hands the player's entry to the level controller, then deactivates its own object so that
// driving in again does not complete the following destination too.
NR_REGISTER_COMPONENT(LevelCompleteTrigger)

void LevelCompleteTrigger::on_trigger_enter(Collider& other) {
  if (!other.object().compare_tag("Player")) return;
  game().controller->level->ActivateNextDestinationPoint();
  object().set_active(false);
}

}  // namespace nr::game
