// LevelTask: the kinds of task a task-based level is made of. The names matter: a task
// object's kind is found by searching its name for them.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/reflect/field_codec.h"

namespace nr::game {

enum class LevelTask : int32_t {
  none = 0,
  ParachuteLanding = 1,
  ShootingLevelTask = 2,
  DrivingLevelTask = 3,
  RescueLevelTask = 4,
  RocketLevelTask = 5,
};

}  // namespace nr::game

template <>
struct nr::EnumNames<nr::game::LevelTask> {
  static const std::vector<std::pair<const char*, nr::game::LevelTask>>* names() {
    using T = nr::game::LevelTask;
    static const std::vector<std::pair<const char*, T>> n{{"none", T::none},
                                                          {"ParachuteLanding", T::ParachuteLanding},
                                                          {"ShootingLevelTask", T::ShootingLevelTask},
                                                          {"DrivingLevelTask", T::DrivingLevelTask},
                                                          {"RescueLevelTask", T::RescueLevelTask},
                                                          {"RocketLevelTask", T::RocketLevelTask}};
    return &n;
  }
};
