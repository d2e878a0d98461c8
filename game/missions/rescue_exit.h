// RescueExit: ends a rescue task when every hostage of the task has been reached and the soldier
// gets to the exit.
#pragma once

#include "game/missions/task_finisher.h"

namespace nr::game {

class RescueTrigger;

// In a scene: inside a rescue task, at the exit. The hostages are the task's RescueTriggers
// (every one inside the task object); reaching the exit before the last of them does nothing.
class RescueExit : public TaskFinisher {
  NR_COMPONENT(RescueExit, TaskFinisher)
 public:
  void check_data(std::vector<std::string>& problems) const override;
  void update() override;

  // The hostages of the task still to be reached.
  int hostages_left() const;

 private:
  std::vector<RescueTrigger*> hostages() const;
};

}  // namespace nr::game
