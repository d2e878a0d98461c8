// nightrun: plays the game in a window, or headless (--headless) on the simulated clock; runs
// session scripts (--script), checks every scene (--check).
#include <CLI/CLI.hpp>

#include <iostream>

#include "app/autoplay_runner.h"
#include "app/game_app.h"
#include "app/level_previews.h"
#include "engine/log/log.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene_checker.h"

// Reads the command line, sets up the log and then runs the first mode that applies. The scene
// check and the preview writer come first, each with a game of its own on preferences kept in
// memory, and return. The other modes share one GameApp, built after the window, preferences and
// replay are settled, since its constructor reads them: a replay goes before a script, a script
// before the pilot, and plain play is what remains. The mode's result becomes the exit code.
int main(int argc, char** argv) {
  nr::app::AppOptions o;
  CLI::App cli{"Nightrun: a single-player 3D mission game"};
  cli.add_flag("--headless", o.headless, "run without a window, on the simulated clock");
  cli.add_option("--script", o.script, "run a session script (docs/sessions.md), then exit");
  cli.add_option("--record", o.record, "write the run down (frames, input, taps, state hashes) into this file");
  cli.add_option("--replay", o.replay, "play a recorded run again and exit non-zero at the first second that differs");
  cli.add_option("--param", o.params, "NAME=VALUE: a script parameter, read as ${NAME} (repeatable)");
  cli.add_flag("--check", o.check, "load every scene and template and report every problem");
  cli.add_flag("--autoplay", o.autoplay, "play the game with the built-in pilot");
  cli.add_option("--level", o.level, "with --autoplay: the level to play");
  cli.add_option("--operation", o.operation, "with --autoplay: the soldier's operation to play, 1 to 5, or all");
  // Other names are refused while parsing, so run_autoplay can treat whatever is neither bold nor
  // person as steady.
  cli.add_option("--pilot", o.pilot,
                 "with --autoplay: steady (default), bold (a good player) or person (keys only, follows the guide)")
      ->check(CLI::IsMember({"steady", "bold", "person"}));
  cli.add_option("--prefs", o.prefs, "the preferences database (default: the user's data folder; with --autoplay, none kept)");
  cli.add_option("--data", o.data_dir, "the data folder (default: the build's)");
  cli.add_option("--scene", o.scene, "the first scene (default: build number 0)");
  cli.add_option("--seconds", o.seconds, "headless: stop after this many seconds");
  cli.add_option("--seed", o.seed, "seed of the random generator, for repeatable runs");
  cli.add_option("--log", o.log_file, "also write the log to this file");
  cli.add_option("--config-url", o.config_url, "base address of the ad configuration server");
  cli.add_option("--screenshot", o.screenshot, "write a PNG of the frame at --at seconds and exit");
  cli.add_option("--at", o.screenshot_at, "game time of the screenshot");
  cli.add_option("--hold", o.hold, "hold a control from the start (\"Fire\", \"Throttle\", ...): to see it in use");
  cli.add_flag("--quiet", o.quiet, "no log on stderr");
  cli.add_flag("--fps", o.fps, "show the frames-per-second readout from the start (F3 toggles it)");
  cli.add_flag("--fullscreen", o.fullscreen, "start fullscreen (F11 or Alt+Enter toggles it)");
  cli.add_option("--max-fps", o.max_fps, "the window's frame cap (0: none)");
  std::string previews;
  cli.add_option("--write-previews", previews, "write the list menu's level previews into this folder, then exit");
  // This macro returns from main by itself on a bad command line or a request for help.
  CLI11_PARSE(cli, argc, argv);

  // The log is set up before a world exists, so start-up messages follow these choices too.
  if (o.quiet) nr::log::set_stderr(false);
  if (!o.log_file.empty()) nr::log::set_file(o.log_file);

  if (o.check) {
    nr::app::AppOptions co = o;
    co.prefs = ":memory:";
    // An error logged on the way (start-up, a template) is a problem too: "sound" only when the
    // log has no error the list lacks.
    nr::log::LogCapture logged;
    // Built after the capture has begun, so errors logged while the services start are caught as
    // well.
    nr::app::GameApp app(co);
    auto problems = nr::SceneChecker(app.world()).check_all();
    for (auto& p : nr::PhysicsWorld::check_settings(app.world())) problems.push_back(p);
    for (const nr::log::Line& line : logged.lines()) {
      if (line.level != nr::log::Level::error) continue;
      bool listed = false;
      // A logged error counts as listed when its text is part of a problem. As the added lines
      // join the same list, an error logged twice is printed once.
      for (const std::string& p : problems) listed = listed || p.find(line.text) != std::string::npos;
      if (!listed) problems.push_back(line.text);
    }
    for (auto& p : problems) std::cout << p << "\n";
    std::cout << (problems.empty() ? "all scenes and templates are sound\n"
                                   : std::to_string(problems.size()) + " problem(s)\n");
    return problems.empty() ? 0 : 1;
  }

  // o.window is still false here, so the game runs on the simulated clock although the preview
  // writer opens a hidden window.
  if (!previews.empty()) {
    o.prefs = ":memory:";
    nr::app::GameApp app(o);
    return nr::app::write_level_previews(app, previews);
  }

  // A screenshot needs a window even with --headless, while a script rules the window out whatever
  // else is given.
  o.window = (!o.headless || !o.screenshot.empty()) && o.script.empty();
  // The pilot's wins must never land in the player's own save: without --prefs it plays on a
  // store that goes with the run.
  if (o.autoplay && o.prefs.empty()) {
    o.prefs = ":memory:";
    std::cout << "autoplay: on a throw-away store (give --prefs PATH to keep its progress)" << std::endl;
  }
  // A script or the pilot loads scenes and sets values of its own, which an input log does not
  // carry: a recording is of play, in the window or headless.
  if (!o.record.empty() && (!o.script.empty() || o.autoplay || !o.replay.empty())) {
    std::cerr << "--record records play; it does not go with --script, --autoplay or --replay\n";
    return 2;
  }
  // Stays null for an ordinary run, which is how GameApp knows there is nothing to replay.
  std::unique_ptr<nr::ReplayPlayer> replay;
  if (!o.replay.empty()) {
    std::string why;
    auto file = nr::ReplayFile::load(o.replay, why);
    if (!file) {
      std::cerr << "cannot play the replay: " << why << "\n";
      return 2;
    }
    replay = std::make_unique<nr::ReplayPlayer>(std::move(*file));
  }
  nr::app::GameApp app(o, std::move(replay));
  // The replay calls start itself, and scripts and the pilot load their own scenes, so start is
  // called below for plain play alone.
  if (!o.replay.empty()) return app.run_replay();
  if (!o.script.empty()) return app.run_script(o.script);
  if (o.autoplay) return nr::app::run_autoplay(app, o);
  if (!app.start()) return 1;
  // Plain headless play stops after 10 seconds unless --seconds gives a positive length.
  int rc = o.window ? app.run_window() : app.run_headless(o.seconds > 0 ? o.seconds : 10.0);
  // The recording is written even when play ended with an error. A failed write gives 2 only if
  // play itself gave 0, so an earlier error code is kept.
  if (!app.save_recording() && rc == 0) rc = 2;
  return rc;
}
