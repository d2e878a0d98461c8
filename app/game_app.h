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
  // Plays in a window (or writes the --screenshot) until the player quits; `before_each_frame`
  // (a pilot) runs before every frame and ends the run by returning false.
  int run_window(const std::function<bool()>& before_each_frame = {});

 private:
  AppOptions options_;
  std::unique_ptr<World> world_;
};

}  // namespace nr::app
