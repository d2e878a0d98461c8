// TargetCounter: ends a shooting or rocket task when enough of its targets are down.
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "game/missions/task_finisher.h"

namespace nr::game {

// In a scene: inside a shooting or rocket task. A target counts as down, once and for good, the
// first time it is seen knocked over (a falling target, even if it stands up again), dead (a
// character at 0 hit points), broken or detonated, or gone (destroyed or hidden, as an
// exploded object is). With `required` 0 every target must go down.
class TargetCounter : public TaskFinisher {
  NR_COMPONENT(TargetCounter, TaskFinisher)
 public:
  NR_FIELD(std::vector<Ref<GameObject>>, targets, "the targets of the task");
  NR_FIELD(int, required, "how many must go down (0: all of them)") = 0;

  void check_data(std::vector<std::string>& problems) const override;
  void update() override;

  int down() const;
  // A target knocked over, dead, broken, detonated or gone.
  static bool is_down(const Ref<GameObject>& target);
  // What `required` comes to with this many targets.
  int needed() const;

 protected:
  std::vector<Vec3> goal_spots() const override;

 private:
  std::vector<bool> down_;
};

}  // namespace nr::game
