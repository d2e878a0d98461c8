// DestinationReached: ends a task when the player's current body reaches this spot.
#pragma once

#include "game/missions/task_finisher.h"
#include "game/player/player_name.h"

namespace nr::game {

// In a scene: inside a driving (or walking) task, at the destination. With `body` set only that
// roster body counts (the jeep must get there, not the soldier on foot); with none, any body.
class DestinationReached : public TaskFinisher {
  NR_COMPONENT(DestinationReached, TaskFinisher)
 public:
  NR_FIELD(PlayerName, body, "the roster body that must get here (none: whichever is current)") = PlayerName::none;

  void update() override;
};

}  // namespace nr::game
