// GameApp: builds the world of one run and wires its services.
#include "app/game_app.h"

#include <iostream>

#include "engine/audio/audio_system.h"
#include "engine/device/device_runner.h"
#include "engine/device/event_pump.h"
#include "engine/device/sdl_audio_device.h"
#include "engine/http/http_client.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/platform.h"
#include "engine/prefs/preferences.h"
#include "engine/replay/recording_clock.h"
#include "engine/replay/replay_recorder.h"
#include "engine/replay/state_hash_log.h"
#include "engine/render/quality_settings.h"
#include "engine/scene/scene_manager.h"
#include "engine/session/session_runner.h"
#include "engine/ui/button.h"
#include "game/autoplay/autoplay_session_commands.h"
#include "game/services/configuration_handler.h"
#include "kits/ads/ad_session_commands.h"
#include "kits/messaging/push_messaging.h"
#include "engine/ui/ui_system.h"

namespace nr::app {

// Builds a world with its services in a fixed order, then runs it in one of several ways and gives
// back an exit code. The constructor settles clock, seed, scene and preferences first, since the
// world takes its clock and seed when it is made, and adds the replay and recording services last.
// After that a caller uses run_script, which loads no scene of its own accord, or run_replay,
// which calls start itself, or calls start and then run_window or run_headless. save_recording
// comes after the run.
GameApp::GameApp(const AppOptions& options, std::unique_ptr<ReplayPlayer> replay)
    : options_(options), replay_(std::move(replay)) {
  WorldOptions wo;
  wo.data_dir = options.data_dir;
  wo.seed = options.seed;
  // Play in a window runs on the wall clock; headless runs, scripts and screenshots on the
  // simulated one (a screenshot at --at seconds is then the same picture every time).
  const bool live = options.window && options.screenshot.empty() && !replay_;
  if (live) wo.clock = std::make_unique<RealClock>();
  // The recording overrules the command line: its seed, scene and clock replace those given, and
  // the preferences go to memory so the user's own are neither read nor changed.
  if (replay_) {
    wo.seed = replay_->file().seed;
    wo.clock = replay_->make_clock();
    options_.scene = replay_->file().scene;
    options_.prefs = ":memory:";
  }
  // Wraps whichever clock was chosen above, so this must stay after those choices. The wrapper
  // needs a clock inside it, hence the explicit simulated one when none was set.
  if (!options_.record.empty())
    wo.clock = std::make_unique<RecordingClock>(wo.clock ? std::move(wo.clock) : std::make_unique<SimulatedClock>());
  world_ = std::make_unique<World>(std::move(wo));
  if (!options.config_url.empty()) game::ConfigurationHandler::server_address = options.config_url;
  // Reads options_ and not the options argument, because a replay has changed the preferences path
  // in the member.
  std::string prefs_path = options_.prefs.empty() ? Preferences::default_path() : options_.prefs;
  world_->add_service(Preferences::open(prefs_path));
  // Input first: its frame start makes this frame's edges before anything reads them.
  auto input = std::make_unique<Input>();
  input->bind_defaults();
  world_->add_service(std::move(input));
  PhysicsWorld::install(*world_);
  world_->add_service(std::make_unique<HttpClient>());
  world_->add_service(std::make_unique<Platform>());
  world_->add_service(std::make_unique<UiSystem>());
  AudioSystemOptions audio;
  // Three cases: a replay brings its own device, live play opens the sound card, and other runs
  // leave the device null. A sound card that will not open gives a warning and the game goes on.
  if (replay_) {
    audio.device = replay_->make_audio_device();
  } else if (live) {
    std::string why;
    audio.device = SdlAudioDevice::open(why);
    if (!audio.device) log::warn("no sound output ({}); playing silent", why);
  }
  world_->add_service(std::make_unique<AudioSystem>(*world_, std::move(audio)));
  QualitySettings::of(*world_);
  // Z, X and C reach the game through the platform's key-down test.
  Input* in = world_->service<Input>();
  // The lambda keeps a plain pointer to the Input, which the world owns along with the Platform
  // that holds the lambda.
  world_->service<Platform>()->set_key_source([in](std::string_view k) { return in->key_down(k); });

  // Both a recording and a replay need the hash log, and it is added before the replay is prepared
  // and the recorder is made.
  if (replay_ || !options_.record.empty()) world_->add_service(std::make_unique<StateHashLog>());
  // A constructor has no result to return, so a failure is kept here and run_replay answers it
  // with 2.
  if (replay_) replay_ready_ = replay_->prepare(*world_);
  if (!options_.record.empty())
    world_->add_service(std::make_unique<ReplayRecorder>(
        *world_, options_.scene.empty() ? world_->scenes().name_of(0) : options_.scene));
}

bool GameApp::start() {
  // The same fallback as the one given to the recorder, so the recorded scene name is the scene
  // that is loaded.
  std::string first = options_.scene.empty() ? world_->scenes().name_of(0) : options_.scene;
  if (first.empty()) {
    log::error("the build has no scenes: nothing to play");
    return false;
  }
  if (!world_->scenes().load_now(first)) return false;
  // Held controls are set to 1 once the first scene is in place; they are not set when the load
  // fails.
  for (const std::string& control : options_.hold) world_->service<Input>()->set_control(control, 1);
  return true;
}

// Answers 2 when the script cannot be read or parsed or a parameter is malformed, before any step
// has run, and 1 when steps failed while running.
int GameApp::run_script(const std::string& path) {
  std::string text, why;
  if (!SessionRunner::read_script(path, text, why)) {
    std::cerr << "cannot read the session script " << path << ": " << why << "\n";
    return 2;
  }
  SessionRunner runner(*world_, std::cout);
  add_ad_session_commands(runner);
  add_push_session_commands(runner);
  game::add_autoplay_session_commands(runner);
  // Escape and a phone's back key go where the window sends them.
  runner.set_key_router([this, pause = EventPump::button_saying(*world_, "Pause"),
                         resume = EventPump::button_saying(*world_, "Resume")](std::string_view key, bool down) {
    if (key != "Escape" && key != "AC Back") return false;
    if (down) EventPump::back_key(UiSystem::of(*world_), pause, resume);
    return true;
  });
  for (const std::string& p : options_.params) {
    const size_t eq = p.find('=');
    // The first equals sign splits: "A=b=c" sets A to "b=c" and "A=" sets it to nothing, while "A"
    // and "=b" are refused.
    if (eq == std::string::npos || eq == 0) {
      std::cerr << "--param " << p << ": expected NAME=VALUE\n";
      return 2;
    }
    runner.set_param(p.substr(0, eq), p.substr(eq + 1));
  }
  std::vector<std::string> errors;
  auto steps = runner.parse(text, errors);
  if (!steps) {
    for (auto& e : errors) std::cerr << path << ": " << e << "\n";
    return 2;
  }
  bool ok = runner.run(*steps);
  if (!ok) std::cerr << path << ": " << runner.failures().size() << " step(s) failed\n";
  return ok ? 0 : 1;
}

int GameApp::run_window(const std::function<bool()>& before_each_frame) {
  DeviceOptions d;
  d.window.fullscreen = options_.fullscreen;
  d.max_fps = options_.max_fps;
  d.show_fps = options_.fps;
  d.screenshot = options_.screenshot;
  d.screenshot_at = options_.screenshot_at;
#ifdef __EMSCRIPTEN__
  // In the browser the loop goes on after this call has unwound (DeviceRunner::run): the runner
  // lives as long as the page.
  static std::unique_ptr<DeviceRunner> page_runner;
  page_runner = std::make_unique<DeviceRunner>(*world_, std::move(d));
  DeviceRunner& runner = *page_runner;
#else
  // Here run returns when the window's loop is over, so a runner on the stack lives long enough.
  DeviceRunner runner(*world_, std::move(d));
#endif
  // The level's pause and resume buttons: the active buttons whose clicks say "Pause" and
  // "Resume" (the resume button goes through the level flow's "Resume", so time, panels and
  // music follow it).
  runner.set_pause_button(EventPump::button_saying(*world_, "Pause"));
  runner.set_resume_button(EventPump::button_saying(*world_, "Resume"));
  return runner.run(before_each_frame);
}

int GameApp::run_replay() {
  // prepare may have failed in the constructor. Past this test replay_ is set, which also means
  // the hash log fetched below was added.
  if (!replay_ || !replay_ready_) return 2;
  if (!start()) return 2;
  auto& hashes = *world_->service<StateHashLog>();
  // Called before each frame, in the window and headless alike. The stop tests come first, so no
  // recorded input is fed in after the end or after a difference. first_difference is negative
  // while all agrees; 0 already means a difference in the first second.
  auto next = [&] {
    if (replay_->finished() || hashes.first_difference() >= 0 || world_->quit_requested()) return false;
    replay_->before_frame(*world_);
    return true;
  };
  if (options_.window) {
    if (run_window(next) != 0) return 2;
  } else {
    while (next()) world_->step();
  }
  const ReplayFile& f = replay_->file();
  if (hashes.first_difference() >= 0) {
    std::cout << "replay: the run differs from the recording at second " << hashes.first_difference() << "\n";
    return 1;
  }
  // No hash differed, but a run that was quit early has not proved the rest: 30 seconds compared
  // out of 60 gives 1.
  if (hashes.compared() < f.hashes.size()) {
    std::cout << "replay: ended after " << hashes.compared() << " of the recording's " << f.hashes.size()
              << " seconds\n";
    return 1;
  }
  std::cout << "replay: " << f.dt.size() << " frames, " << hashes.compared()
            << " seconds, every state hash the same as the recording's\n";
  return 0;
}

bool GameApp::save_recording() {
  // Nothing to write counts as success, so callers need not ask first. It also guards the next
  // step, as the recorder exists only when a file was named.
  if (options_.record.empty()) return true;
  std::string why;
  if (world_->service<ReplayRecorder>()->finish().save(options_.record, why)) {
    std::cout << "recorded the run into " << options_.record << "\n";
    return true;
  }
  std::cerr << "the recording was not written: " << why << "\n";
  return false;
}

int GameApp::run_headless(double seconds) {
  // Zero or less means no limit: the world steps until something asks it to quit.
  if (seconds > 0)
    world_->run_seconds(seconds);
  else
    while (!world_->quit_requested()) world_->step();
  return 0;
}

}  // namespace nr::app
