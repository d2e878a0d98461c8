// LandingZone: ends a parachute task when the parachutist comes down inside the ring, or, after a
// landing outside it, when the soldier walks into it.
#pragma once

#include "engine/core/ref.h"
#include "game/missions/task_finisher.h"
#include "game/player/player_name.h"

namespace nr::game {

// In a scene: inside a parachute task, at the centre of the ring (radius: the ring's size).
// nextStartingPoint is the next task's starting-point child: it is moved to where the task ended
// (where the parachutist stands after landing, or where the soldier stepped into the ring)
// before the hand-over, so the next task picks the soldier up there. After a landing outside
// the ring the roster switches to walkingBody where the parachutist stands.
class LandingZone : public TaskFinisher {
  NR_COMPONENT(LandingZone, TaskFinisher)
 public:
  NR_FIELD(Ref<GameObject>, nextStartingPoint, "the next task's starting point, moved to where this task ends");
  NR_FIELD(PlayerName, walkingBody, "the body that walks into the ring after a landing outside it") = PlayerName::FPS;

  void check_data(std::vector<std::string>& problems) const override;
  void update() override;

  // The parachutist has come down outside the ring and the soldier is walking in.
  bool walking_in() const { return walking_in_; }

 private:
  void hand_over(Vec3 at, const char* goal);
  bool walking_in_ = false;
};

}  // namespace nr::game
