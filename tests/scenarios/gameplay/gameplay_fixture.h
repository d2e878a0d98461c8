// The gameplay scene's fixture: a world with the services a run of the game has (preferences in
// memory, input, UI, audio, physics, platform), the level map's and the garage's choices reset,
// and helpers to run session scripts of this folder and to let the autoplay pilot play.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/http/http_client.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/platform.h"
#include "engine/prefs/preferences.h"
#include "engine/render/quality_settings.h"
#include "engine/scene/scene_manager.h"
#include "engine/session/session_runner.h"
#include "engine/ui/ui_system.h"
#include "game/autoplay/autopilot.h"
#include "game/autoplay/autoplay_session_commands.h"
#include "game/autoplay/play_services.h"
#include "game/core/general_model.h"
#include "game/menus/level_selection.h"
#include "game/menus/vehicle_selection.h"

namespace nr::game::test {

inline std::string read_file(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class GameplayScene : public ::testing::Test {
 protected:
  GameplayScene() : world(WorldOptions{.seed = 11}) {}

  void SetUp() override {
    log::set_stderr(std::getenv("NR_AUTOPLAY_VERBOSE") != nullptr);
    LevelSelection::levelSelected = 0;
    LevelSelection::isTimeUp = false;
    VehicleSelection::selectedVehicle = 0;
    add_play_services(world);
    prefs = world.service<Preferences>();
    input = world.service<Input>();
  }
  void TearDown() override { log::set_stderr(true); }

  // The pilot's lines go to stdout with NR_AUTOPLAY_VERBOSE set, else into `pilot_log`.
  std::ostream& pilot_out() { return std::getenv("NR_AUTOPLAY_VERBOSE") ? std::cout : pilot_log; }

  // Runs a session script of this folder's data; false (with its output in the failure) when
  // a step did not hold.
  bool run_script(const std::string& name) {
    std::stringstream out;
    SessionRunner runner(world, out);
    add_autoplay_session_commands(runner);
    const bool ok = runner.run_text(read_file(std::string(NR_TEST_DATA_DIR) + "/" + name));
    if (!ok) ADD_FAILURE() << name << ":\n" << out.str();
    return ok;
  }

  GeneralModel* general() { return world.find_object_of_type<GeneralModel>(); }

  World world;
  Preferences* prefs = nullptr;
  Input* input = nullptr;
  std::stringstream pilot_log;
  log::LogCapture logs;
};

}  // namespace nr::game::test
