// The scene flow on the game's own data and build list, on the simulated clock: a fresh install
// from the splash through the consent step, the main menu, the mission selection, the level map
// and the garage to the loading screen (data/fresh_install.session), then into the gameplay
// scene, a won level 0, "Next" and level 1; and cash earned in levels buying a car that the
// next level drives.
//
// NR_SCENARIO_DATA_DIR runs the scenarios against another data folder (a staged build list).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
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
#include "engine/scene/scene_checker.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/template_library.h"
#include "engine/session/session_runner.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "game/core/general_controller.h"
#include "game/core/general_model.h"
#include "game/core/pref_keys.h"
#include "game/menus/level_selection.h"
#include "game/menus/loading.h"
#include "game/menus/vehicle_selection.h"
#include "kits/ads/ad_session_commands.h"
#include "kits/ads/mobile_ads.h"
#include "kits/ads/placement_ads.h"
#include "tests/support/run_until.h"

namespace nr::game::test {
namespace {

namespace fs = std::filesystem;

std::string data_dir() {
  const char* d = std::getenv("NR_SCENARIO_DATA_DIR");
  return d && *d ? std::string(d) : std::string(NR_DEFAULT_DATA_DIR);
}

std::string read_file(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

const char* const kMenuScenes[] = {"Splash", "MainMenu", "MissionSelection", "LevelSelection", "VehicleSelection",
                                   "Loading"};

class MenusFlow : public ::testing::Test {
 protected:
  MenusFlow() : world(WorldOptions{.data_dir = data_dir()}) {}

  // The services of a run of the game (as the application wires them), with ad networks that
  // never fill: every ad break then shows as exactly one new interstitial request.
  void SetUp() override {
    log::set_stderr(false);
    LevelSelection::levelSelected = 0;
    LevelSelection::isTimeUp = false;
    VehicleSelection::selectedVehicle = 0;
    prefs = static_cast<Preferences*>(&world.add_service(Preferences::open(":memory:")));
    auto input = std::make_unique<Input>();
    input->bind_defaults();
    world.add_service(std::move(input));
    // No HTTP client: the ad configuration falls back to its built-in ids at once, so the run
    // does not depend on how long a lookup of the configuration server takes.
    world.add_service(std::make_unique<Platform>());
    world.add_service(std::make_unique<UiSystem>());
    world.add_service(std::make_unique<AudioSystem>(world));
    QualitySettings::of(world);
    PhysicsWorld::install(world);
    MobileAdsSettings first;
    first.interstitial = AdFill::no_fill;
    PlacementAdsSettings second;
    second.fill = AdFill::no_fill;
    mobile = static_cast<MobileAds*>(&world.add_service(std::make_unique<MobileAds>(first)));
    world.add_service(std::make_unique<PlacementAds>(second));
  }

  // Runs a session script of this folder's data; false (with the failures in the test's
  // output) when a step did not hold.
  bool run_script(const std::string& name) {
    std::stringstream out;
    SessionRunner runner(world, out);
    add_ad_session_commands(runner);
    const bool ok = runner.run_text(read_file(std::string(NR_TEST_DATA_DIR) + "/" + name));
    if (!ok) ADD_FAILURE() << name << ":\n" << out.str();
    return ok;
  }

  // What the gameplay part of the flow needs; empty when it is all there.
  std::string missing_gameplay() {
    if (world.scenes().build_index_of("GamePlay") < 0) return "\"GamePlay\" is not in data/scenes/build.json";
    if (!fs::exists(world.scenes().scene_file("GamePlay"))) return "data/scenes/GamePlay.json does not exist";
    return {};
  }

  int interstitial_requests() const {
    return int(std::count_if(mobile->calls().begin(), mobile->calls().end(),
                             [](const std::string& c) { return c.rfind("create_interstitial", 0) == 0; }));
  }

  bool run_until(const std::function<bool()>& done, double seconds) { return scenario::run_until(world, done, seconds); }

  // Taps the button on screen whose click calls `operation` with `argument` (the panels'
  // buttons are found by what they do, not by where the gameplay scene keeps them).
  bool press_button_for(const std::string& operation, const std::string& argument) {
    for (Button* b : world.find_objects_of_type<Button>(false))
      for (const EventHandler& h : b->on_click().entries())
        if (h.operation == operation && h.argument.s == argument) return UiSystem::of(world).press(*b);
    return false;
  }

  GeneralModel* general() { return world.find_object_of_type<GeneralModel>(); }
  bool panel_shown(int index) {
    GeneralModel* g = general();
    return g && size_t(index) < g->panels.size() && g->panels[size_t(index)] &&
           g->panels[size_t(index)]->active_in_hierarchy();
  }

  // From the loading screen into the gameplay scene, through its briefing, to a won level.
  void play_and_win(int level) {
    ASSERT_TRUE(run_until([&] { return world.scenes().active_name() == "GamePlay"; }, 5.0)) << "loading";
    world.step();
    GeneralModel* g = general();
    ASSERT_NE(g, nullptr) << "the gameplay scene has no GeneralModel";
    EXPECT_EQ(g->selected_level, level);
    EXPECT_EQ(g->selected_player, VehicleSelection::selectedVehicle);
    ASSERT_TRUE(panel_shown(GeneralController::kObjectivePanel)) << "the briefing comes first";
    ASSERT_TRUE(press_button_for("btnEvents", "Ok"));
    ASSERT_TRUE(run_until([&] { return panel_shown(GeneralController::kControlsPanel); }, 60.0))
        << "the opening sequence hands over to the controls";
    world.run_seconds(3.0);  // a short drive
    auto* controller = world.find_object_of_type<GeneralController>();
    ASSERT_NE(controller, nullptr);
    world.guarded(controller, "LevelComplete", [&] { controller->LevelComplete(); });
    ASSERT_TRUE(run_until([&] { return panel_shown(GeneralController::kLevelCompletePanel); }, 60.0))
        << "the win panel";
  }

  World world;
  Preferences* prefs = nullptr;
  MobileAds* mobile = nullptr;
  log::LogCapture logs;
};

TEST_F(MenusFlow, TheBuildListStartsWithTheSplashAndKeepsThreeToFiveForTheTaskBasedSet) {
  const auto& build = world.scenes().build_list();
  ASSERT_FALSE(build.empty());
  EXPECT_EQ(build[0], "Splash") << "the platform starts build number 0";
  for (const char* scene : kMenuScenes) {
    const int n = world.scenes().build_index_of(scene);
    EXPECT_GE(n, 0) << scene << " is not in data/scenes/build.json";
    EXPECT_TRUE(n < 3 || n > 5) << scene << " takes number " << n << ", kept for the task-based set";
  }
  EXPECT_GE(build.size(), 6u) << "numbers 3, 4 and 5 (weapon selection, loading, gameplay of the task-based set)";
}

TEST_F(MenusFlow, TheMenuScenesAndTheLoadingOverlayPassTheChecker) {
  SceneChecker checker(world);
  std::vector<std::string> problems;
  for (const char* scene : kMenuScenes) {
    auto p = checker.check_scene_file(world.scenes().scene_file(scene));
    problems.insert(problems.end(), p.begin(), p.end());
  }
  auto t = world.templates().check("menus/CustomLoadingPanel");
  for (auto& p : t) problems.push_back(p.to_string());
  std::string all;
  for (auto& p : problems) all += p + "\n";
  EXPECT_TRUE(problems.empty()) << all;
}

TEST_F(MenusFlow, AFreshInstallGoesFromTheSplashToTheLoadingScreenForLevelZero) {
  ASSERT_TRUE(run_script("fresh_install.session"));
  EXPECT_EQ(prefs->get_int(keys::kConsent), 1);
  EXPECT_EQ(prefs->get_int(keys::Car(0)), 1);
  EXPECT_FALSE(prefs->has_key(keys::kLevel)) << "nothing unlocked yet";
  EXPECT_EQ(LevelSelection::levelSelected, 0);
  EXPECT_EQ(VehicleSelection::selectedVehicle, 0);
  EXPECT_EQ(world.error_count(), 0u);
}

TEST_F(MenusFlow, AFreshInstallPlaysLevelZeroWinsAndGoesOnToLevelOne) {
  if (std::string why = missing_gameplay(); !why.empty()) GTEST_SKIP() << "the gameplay scene is missing: " << why;
  ASSERT_TRUE(run_script("fresh_install.session"));
  const int ads_before = interstitial_requests();
  ASSERT_TRUE(run_until([&] { return world.scenes().active_name() == "GamePlay"; }, 5.0));
  EXPECT_EQ(interstitial_requests() - ads_before, 1) << "the loading screen's one ad break";
  EXPECT_TRUE(logs.contains("#qv Async Completed !!!  "));

  play_and_win(0);
  EXPECT_EQ(prefs->get_int(keys::kLevel), 1);
  EXPECT_GE(prefs->get_int(keys::Star(0)), 1);
  EXPECT_GT(prefs->get_int(keys::Time(0)), 0);

  ASSERT_TRUE(press_button_for("btnEvents", "Next"));
  EXPECT_EQ(LevelSelection::levelSelected, 1);
  ASSERT_TRUE(run_until([&] { return world.scenes().active_name() == "Loading"; }, 2.0));
  ASSERT_TRUE(run_until([&] { return world.scenes().active_name() == "GamePlay"; }, 5.0));
  world.step();
  ASSERT_NE(general(), nullptr);
  EXPECT_EQ(general()->selected_level, 1);
}

TEST_F(MenusFlow, CashEarnedInLevelsBuysACarThatTheNextLevelDrives) {
  if (std::string why = missing_gameplay(); !why.empty()) GTEST_SKIP() << "the gameplay scene is missing: " << why;
  // The second car's price, from the garage's scene data.
  auto garage = SceneLoader(world).load_file(world.scenes().scene_file("VehicleSelection"));
  ASSERT_TRUE(garage.ok());
  VehicleSelection* data = nullptr;
  for (auto& root : garage.roots)
    if (!data) data = root->get_component_in_children<VehicleSelection>(true);
  ASSERT_NE(data, nullptr);
  ASSERT_GE(data->carPrice.size(), 2u);
  const int price = data->carPrice[1];

  ASSERT_TRUE(run_script("fresh_install.session"));
  // Win levels one after another until the cash covers the second car.
  int level = 0;
  for (; level < 9; ++level) {
    play_and_win(level);
    if (HasFatalFailure()) return;
    if (prefs->get_int(keys::kCash) >= price) break;
    ASSERT_TRUE(press_button_for("btnEvents", "Next"));
    ASSERT_TRUE(run_until([&] { return world.scenes().active_name() == "Loading"; }, 2.0));
  }
  const int cash = prefs->get_int(keys::kCash);
  ASSERT_GE(cash, price) << "ten levels did not pay for the second car";

  // Home (the win panel's button, else the one a pause panel carries), and back through the
  // menus to the next level's garage.
  if (!press_button_for("btnEvents", "Home")) {
    auto* controller = world.find_object_of_type<GeneralController>();
    ASSERT_NE(controller, nullptr);
    world.guarded(controller, "btnEvents", [&] { controller->btnEvents("Home"); });
  }
  ASSERT_TRUE(run_until([&] { return world.scenes().active_name() == "MainMenu"; }, 5.0));
  world.run_seconds(4.5);  // the ad start-up's overlay
  ASSERT_TRUE(run_script("menu_to_garage.session"));
  EXPECT_EQ(LevelSelection::levelSelected, level + 1);
  ASSERT_TRUE(press_button_for("right", ""));
  ASSERT_TRUE(press_button_for("BuyButtonClick", ""));
  EXPECT_EQ(prefs->get_int(keys::kCash), cash - price);
  EXPECT_EQ(prefs->get_int(keys::Car(1)), 1);
  ASSERT_TRUE(press_button_for("Play", ""));
  EXPECT_EQ(VehicleSelection::selectedVehicle, 1);

  ASSERT_TRUE(run_until([&] { return world.scenes().active_name() == "GamePlay"; }, 5.0));
  world.step();
  GeneralModel* g = general();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->selected_level, level + 1);
  EXPECT_EQ(g->selected_player, 1);
  ASSERT_TRUE(press_button_for("btnEvents", "Ok"));
  ASSERT_TRUE(run_until([&] { return panel_shown(GeneralController::kControlsPanel); }, 60.0));
  ASSERT_GE(g->player.size(), 2u);
  EXPECT_TRUE(g->player[1] && g->player[1]->active_in_hierarchy()) << "the bought car is the one driven";
  EXPECT_FALSE(g->player[0] && g->player[0]->active_in_hierarchy());
}

}  // namespace
}  // namespace nr::game::test
