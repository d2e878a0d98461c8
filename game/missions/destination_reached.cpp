// DestinationReached: the current body at the destination.
#include "game/missions/destination_reached.h"

#include "engine/core/game_object.h"
#include "game/player/player_controller.h"

namespace nr::game {

// On each update of a current task, compares the position of the roster's current body with this
// object's and finishes the task when within accepts the pair.
NR_REGISTER_COMPONENT(DestinationReached)

void DestinationReached::update() {
  if (!task_is_current()) return;
  PlayerController* r = roster();
  GameObject* at = r ? r->m_player() : nullptr;
  // Having no current body counts as not arrived.
  if (!at || (body != PlayerName::none && !r->isPlayerEqualTo(body))) return;
  if (within(at->transform().position(), object().transform().position())) finish("destination reached");
}

}  // namespace nr::game
