// LevelFailTrigger: the player touching a losing volume.
#include "game/missions/level_fail_trigger.h"

#include "engine/physics/collider.h"
#include "game/core/controller.h"
#include "game/core/game.h"
#include "game/core/general_controller.h"

namespace nr::game {

// Reports a loss once: after the player's touch its own object goes inactive.
NR_REGISTER_COMPONENT(LevelFailTrigger)

void LevelFailTrigger::on_trigger_enter(Collider& other) {
  if (!other.object().compare_tag("Player")) return;
  GeneralController& flow = *game().controller->general;
  // Recorded ahead of GameOver(), so the reason is already set when the loss is handled.
  flow.RecordLossReason(reason);
  flow.GameOver();
  object().set_active(false);
}

}  // namespace nr::game
