// TaskFinisher: what ends one task of a task-based level. A finisher sits on a task object or
// inside it; when its goal is met it hands the level on to the next task, once, and only while
// its own task is the level's current one (a late or repeated report would skip a task).
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/vec3.h"
#include "engine/reflect/type_builder.h"

namespace nr::game {

class LevelsController;
class PlayerController;

// In a scene: a task object is a child of a level object, which is a child of the object with
// the LevelsController. While its task runs, the finisher marks its goal on the minimap: an icon
// under the level controller's minimapIconsParent (cleared by the controller after the task).
class TaskFinisher : public Component {
  NR_COMPONENT(TaskFinisher, Component)
 public:
  NR_FIELD(float, radius, "metres (across the ground) from the goal's centre that count as reaching it") = 4;

  void check_data(std::vector<std::string>& problems) const override;
  void on_enable() override;

  // The task this finisher ends; null when it is not inside a level's task.
  GameObject* task() const;
  // Its task is the level's current one and has not been finished yet.
  bool task_is_current() const;
  bool finished() const { return finished_; }

 protected:
  // Ends the task when it is current and not yet ended; says whether it did.
  bool finish(const char* goal);
  LevelsController* levels() const;
  // The roster's current body, or null (no roster, no current body).
  GameObject* current_body() const;
  PlayerController* roster() const;
  // `point` lies within `radius` of `centre` across the ground, and no more than a storey
  // above or below it.
  bool within(Vec3 point, Vec3 centre) const;
  // Where the goals of this finisher are, for the minimap; by default its own position.
  virtual std::vector<Vec3> goal_spots() const;

 private:
  bool finished_ = false;
};

}  // namespace nr::game
