#include "app/game_app.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/audio/audio_system.h"
#include "engine/http/http_client.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/prefs/preferences.h"
#include "engine/render/quality_settings.h"
#include "engine/scene/scene_manager.h"
#include "engine/session/session_runner.h"
#include "engine/ui/ui_system.h"

namespace nr::app {

GameApp::GameApp(const AppOptions& options) : options_(options) {
  WorldOptions wo;
  wo.data_dir = options.data_dir;
  wo.seed = options.seed;
  world_ = std::make_unique<World>(std::move(wo));
  std::string prefs_path = options.prefs.empty() ? Preferences::default_path() : options.prefs;
  world_->add_service(Preferences::open(prefs_path));
  // Input first: its frame start makes this frame's edges before anything reads them.
  auto input = std::make_unique<Input>();
  input->bind_defaults();
  world_->add_service(std::move(input));
  world_->add_service(std::make_unique<HttpClient>());
  world_->add_service(std::make_unique<Platform>());
  world_->add_service(std::make_unique<UiSystem>());
  world_->add_service(std::make_unique<AudioSystem>(*world_));
  QualitySettings::of(*world_);
}

bool GameApp::start() {
  std::string first = options_.scene.empty() ? world_->scenes().name_of(0) : options_.scene;
  if (first.empty()) {
    log::error("the build has no scenes: nothing to play");
    return false;
  }
  return world_->scenes().load_now(first);
}

int GameApp::run_script(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    std::cerr << "cannot read the session script " << path << "\n";
    return 2;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  SessionRunner runner(*world_, std::cout);
  std::vector<std::string> errors;
  auto steps = runner.parse(ss.str(), errors);
  if (!steps) {
    for (auto& e : errors) std::cerr << path << ": " << e << "\n";
    return 2;
  }
  bool ok = runner.run(*steps);
  if (!ok) std::cerr << path << ": " << runner.failures().size() << " step(s) failed\n";
  return ok ? 0 : 1;
}

int GameApp::run_headless(double seconds) {
  if (seconds > 0)
    world_->run_seconds(seconds);
  else
    while (!world_->quit_requested()) world_->step();
  return 0;
}

}  // namespace nr::app
