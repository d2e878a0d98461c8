// RescueTrigger: one hostage of a rescue task, reached by the soldier.
#pragma once

#include "engine/core/ref.h"
#include "game/missions/task_finisher.h"

namespace nr::game {

// In a scene: a child of a rescue task, at (or following) its hostage. The hostage counts as
// rescued the first time the player's current body comes within radius while the task runs; the
// rescue task's RescueExit then waits for every hostage of the task. `hostage` (a character of
// the level, optional) is the person: the trigger stays at the hostage's position, and the
// hostage is hidden when rescued (taken out of harm's way).
class RescueTrigger : public TaskFinisher {
  NR_COMPONENT(RescueTrigger, TaskFinisher)
 public:
  NR_FIELD(Ref<GameObject>, hostage, "the hostage this trigger stands for (hidden once rescued; optional)");

  void update() override;
  bool rescued() const { return rescued_; }

 protected:
  std::vector<Vec3> goal_spots() const override;

 private:
  Vec3 spot() const;
  bool rescued_ = false;
};

}  // namespace nr::game
