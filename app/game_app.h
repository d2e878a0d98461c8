// GameApp: the world of one run of Nightrun with its services wired (preferences, HTTP, and the
// rest as they are built), headless or for a window.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/app_options.h"
#include "engine/core/world.h"
#include "engine/replay/replay_player.h"

namespace nr::app {

class GameApp {
 public:
  // With a replay, the world is built to play that run again (its seed, clock, audio clock and
  // starting preferences, on a throw-away store).
  explicit GameApp(const AppOptions& options, std::unique_ptr<ReplayPlayer> replay = nullptr);
  World& world() { return *world_; }
  // Loads the first scene (the option's, else build number 0). False when it did not load.
  bool start();
  int run_script(const std::string& path);
  int run_headless(double seconds);
  // Plays in a window (or writes the --screenshot) until the player quits; `before_each_frame`
  // (a pilot) runs before every frame and ends the run by returning false.
  int run_window(const std::function<bool()>& before_each_frame = {});
  // Plays the replay (in the window or headless) and checks each second's state hash: 0 when
  // every hash met the recording's, 1 naming the first second that differs, 2 when it could not
  // be played.
  int run_replay();
  // With --record: writes the run down. False (said on stderr) when the file was not written.
  bool save_recording();

 private:
  AppOptions options_;
  std::unique_ptr<ReplayPlayer> replay_;
  bool replay_ready_ = false;
  std::unique_ptr<World> world_;
};

}  // namespace nr::app
