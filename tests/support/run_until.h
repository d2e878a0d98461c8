// What the scenario tests on the game's own scenes do between checks: step the world until
// something holds (or the time runs out), and tap a button on screen by its path.
#pragma once

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"

namespace nr::scenario {

// Steps `world` until `done` holds; false when `seconds` of unscaled time pass first.
inline bool run_until(World& world, const std::function<bool()>& done, double seconds) {
  const double end = world.time().unscaled_time + seconds;
  while (!done()) {
    if (world.time().unscaled_time >= end) return false;
    world.step();
  }
  return true;
}

// Taps the active button at `path`; false when there is none or it takes no tap.
inline bool press(World& world, const std::string& path) {
  GameObject* o = world.find_path(path, false);
  Button* b = o ? o->get_component<Button>() : nullptr;
  return b && UiSystem::of(world).press(*b);
}

}  // namespace nr::scenario
