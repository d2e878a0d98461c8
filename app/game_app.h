// GameApp: the world of one run of Nightrun with its services wired (preferences, HTTP, and the
// rest as they are built), headless or for a window.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/app_options.h"
#include "engine/core/world.h"

namespace nr::app {

class GameApp {
 public:
  explicit GameApp(const AppOptions& options);
  World& world() { return *world_; }
  // Loads the first scene (the option's, else build number 0). False when it did not load.
  bool start();
  int run_script(const std::string& path);
  int run_headless(double seconds);
  // Plays in a window (or writes the --screenshot) until the player quits; `before_step` runs
  // before every frame's step (the pilot, when it plays in the window).
  int run_window(std::function<void()> before_step = {});

 private:
  AppOptions options_;
  std::unique_ptr<World> world_;
};

}  // namespace nr::app
