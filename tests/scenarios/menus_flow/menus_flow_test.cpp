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
#include "engine/device/device_runner.h"
#include "engine/device/sprite_generator.h"
#include "engine/device/text_atlas.h"
#include "engine/http/http_client.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/physics/box_collider.h"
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
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/core/general_controller.h"
#include "game/core/general_model.h"
#include "game/core/pref_keys.h"
#include "game/menus/level_selection.h"
#include "game/menus/main_menu.h"
#include "game/menus/custom_loading.h"
#include "game/menus/loading.h"
#include "game/menus/vehicle_selection.h"
#include "game/services/corvane_monetization.h"
#include "game/services/showing_large_banner_on_panels.h"
#include "kits/ads/ad_session_commands.h"
#include "kits/ads/ad_types.h"
#include "kits/ads/mobile_ads.h"
#include "kits/ads/placement_ads.h"
#include "kits/vehicle/vehicle_controller.h"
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


// ---------------------------------------------------------------- the banner's strip

// Where a widget sits on a screen of `screen` pixels (top-left origin, y down), from its canvas's
// scaling and every rectangle above it, whether or not it is shown now: panels that open later
// must keep out of the banner too.
Rect layout_on_screen(const GameObject& o, Vec2 screen) {
  std::vector<const GameObject*> chain;
  const Canvas* canvas = nullptr;
  const GameObject* root = nullptr;
  for (const GameObject* a = &o; a; a = a->parent()) {
    chain.push_back(a);
    if (auto* c = a->get_component<Canvas>()) canvas = c, root = a;
  }
  if (!canvas) return {};
  const float scale = canvas->scale_for(screen);
  Rect r{0, 0, screen.x / scale, screen.y / scale};
  bool below_root = false;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (*it == root) {
      below_root = true;
      continue;
    }
    if (!below_root) continue;
    if (auto* rt = (*it)->get_component<RectTransform>()) r = rt->place(r);
  }
  const float h = screen.y / scale;
  return {r.x_min * scale, (h - r.y_max) * scale, r.x_max * scale, (h - r.y_min) * scale};
}

bool overlaps(const Rect& a, const AdRect& b) {
  const float ox = std::min(a.x_max, float(b.x + b.width)) - std::max(a.x_min, float(b.x));
  const float oy = std::min(a.y_max, float(b.y + b.height)) - std::max(a.y_min, float(b.y));
  return ox > 0.5f && oy > 0.5f;
}

AdPosition banner_position(CorvaneMonetization::BannerAdPos p) {
  using P = CorvaneMonetization::BannerAdPos;
  switch (p) {
    case P::Bottom: return AdPosition::bottom;
    case P::BottomLeft: return AdPosition::bottom_left;
    case P::BottomRight: return AdPosition::bottom_right;
    case P::Center: return AdPosition::center;
    case P::Top: return AdPosition::top;
    case P::TopLeft: return AdPosition::top_left;
    case P::TopRight: return AdPosition::top_right;
  }
  return AdPosition::bottom;
}

// What the player works or reads on a screen: buttons and sliders, and texts with words in them.
std::vector<const GameObject*> widgets_of(const GameObject& root) {
  std::vector<const GameObject*> out;
  for (auto* s : root.get_components_in_children<Selectable>(true)) out.push_back(&s->object());
  for (auto* t : root.get_components_in_children<Text>(true))
    if (!t->text().empty()) out.push_back(&t->object());
  return out;
}

TEST_F(MenusFlow, NoWidgetOfAnySceneOfTheBuildListLiesUnderTheBannerOrTheLargeBannerWhereTheyShow) {
  const Vec2 screen{1280, 720};  // the ad networks' screen, and the screens' design size
  std::vector<std::pair<std::string, SceneLoader::Result>> scenes;
  std::set<AdPosition> positions;
  for (const std::string& name : world.scenes().build_list()) {
    if (name.empty()) continue;  // the task-based set's numbers, kept free
    SCOPED_TRACE(name);
    auto loaded = SceneLoader(world).load_file(world.scenes().scene_file(name));
    ASSERT_TRUE(loaded.ok()) << loaded.problems.front().to_string();
    for (auto& root : loaded.roots)
      for (auto* ads : root->get_components_in_children<CorvaneMonetization>(true))
        positions.insert(banner_position(ads->BannerAdPosition));
    scenes.emplace_back(name, std::move(loaded));
  }
  ASSERT_FALSE(positions.empty()) << "no scene places the banner";
  const AdRect large = place_ad(AdSize::medium_rectangle, AdPosition::top_left, int(screen.x), int(screen.y));

  int walked = 0;
  for (auto& [name, loaded] : scenes) {
    for (auto& root : loaded.roots) {
      // The large banner is up for the whole loading screen, over the start-up loading overlay,
      // and while a panel that asks for it is shown.
      const bool large_here = root->get_component_in_children<Loading>(true) ||
                              root->get_component_in_children<CustomLoading>(true);
      std::set<const GameObject*> under_large;
      for (auto* p : root->get_components_in_children<ShowingLargeBannerOnPanels>(true))
        for (const GameObject* w : widgets_of(p->object())) under_large.insert(w);
      for (const GameObject* w : widgets_of(*root)) {
        ++walked;
        const Rect r = layout_on_screen(*w, screen);
        for (AdPosition pos : positions) {
          const AdRect banner = place_ad(AdSize::smart_banner, pos, int(screen.x), int(screen.y));
          EXPECT_FALSE(overlaps(r, banner)) << name << ": " << w->path() << " lies under the banner at "
                                            << to_string(pos) << " (y " << r.y_min << " to " << r.y_max << ")";
        }
        if ((large_here && w->get_component<Selectable>()) || under_large.count(w)) {
          EXPECT_FALSE(overlaps(r, large)) << name << ": " << w->path() << " lies under the large banner";
        }
      }
    }
  }
  EXPECT_GT(walked, 100) << "the walk found the screens' widgets";
}

// A button with words on it is drawn as a button (a rounded panel, or a disc for a short word),
// in every picture it can show: its own, its states', and the main menu's chosen-steering
// pictures. The pictures are drawn from their names, so a name with "arrow" or "star" in it
// would put the words on a triangle or a star.
TEST_F(MenusFlow, EveryLabelledButtonOfEverySceneIsDrawnAsAButtonInEveryPictureItShows) {
  auto holds_words = [](SpriteShape s) { return s == SpriteShape::panel || s == SpriteShape::disc; };
  for (const std::string& name : world.scenes().build_list()) {
    if (name.empty()) continue;
    auto loaded = SceneLoader(world).load_file(world.scenes().scene_file(name));
    ASSERT_TRUE(loaded.ok()) << name;
    for (auto& root : loaded.roots) {
      std::vector<std::string> chosen_steering;
      for (auto* menu : root->get_components_in_children<MainMenu>(true))
        for (const Sprite& s : menu->pressedSprites) chosen_steering.push_back(s.name());
      for (auto* button : root->get_components_in_children<Button>(true)) {
        const GameObject& o = button->object();
        const GameObject* label = o.find_child("Label");
        const Text* words = label ? label->get_component<Text>() : nullptr;
        if (!words || words->text().empty()) continue;
        std::vector<std::string> pictures;
        if (auto* image = o.get_component<Image>()) pictures.push_back(image->sprite().name());
        const SpriteState& states = button->sprite_state();
        for (const Sprite* s : {&states.highlighted_sprite, &states.pressed_sprite, &states.disabled_sprite})
          if (!s->name().empty()) pictures.push_back(s->name());
        if (o.parent() && o.parent()->name() == "Steer") pictures.insert(pictures.end(), chosen_steering.begin(), chosen_steering.end());
        for (const std::string& picture : pictures)
          EXPECT_TRUE(holds_words(SpriteGenerator::shape_for(picture)))
              << name << ": " << o.path() << " (\"" << words->text() << "\") is drawn as \"" << picture << "\"";
      }
    }
  }
}

// Every text of every scene reads as it was written at 1280 x 720: the lines a designer broke by
// hand are not broken again, and the lines, wrapped to the text's width, fit its height.
TEST_F(MenusFlow, EveryTextOfEverySceneFitsItsRectangleAsItWasBroken) {
  std::string error;
  auto atlas = TextAtlas::load(DeviceOptions{}.font_path, error);
  ASSERT_TRUE(atlas) << error;
  const Vec2 screen{1280, 720};
  std::vector<TextAtlas::Quad> quads;
  for (const std::string& name : world.scenes().build_list()) {
    if (name.empty()) continue;
    auto loaded = SceneLoader(world).load_file(world.scenes().scene_file(name));
    ASSERT_TRUE(loaded.ok()) << name;
    for (auto& root : loaded.roots)
      for (auto* text : root->get_components_in_children<Text>(true)) {
        if (text->text().empty()) continue;
        const GameObject& o = text->object();
        const Canvas* canvas = nullptr;
        for (const GameObject* a = &o; a && !canvas; a = a->parent()) canvas = a->get_component<Canvas>();
        if (!canvas) continue;
        const float px = float(text->font_size()) * canvas->scale_for(screen);
        const Rect r = layout_on_screen(o, screen);
        quads.clear();
        const int lines = atlas->layout(text->text(), px, r, text->alignment(), quads);
        const auto written = int(std::count(text->text().begin(), text->text().end(), '\n')) + 1;
        const std::string what = name + ": " + o.path() + " (\"" + text->text() + "\")";
        if (written > 1) {
          EXPECT_EQ(lines, written) << what << " breaks a line of its own again";
        }
        EXPECT_LE(float(lines) * atlas->line_height(px), r.y_max - r.y_min + 1) << what << " runs out of its rectangle";
      }
  }
}


// ---------------------------------------------------------------- the garage's price order

// A dearer car is the better one: longer bars in the garage, and on a flat road from a standing
// start it goes further in the same time and reaches a higher top speed. Each gameplay car is
// copied onto a test ground with its own data (mass, tuning) and driven flat out.
TEST_F(MenusFlow, ADearerCarShowsLongerBarsAndDrivesFasterAndFurther) {
  auto garage_data = SceneLoader(world).load_file(world.scenes().scene_file("VehicleSelection"));
  auto play_data = SceneLoader(world).load_file(world.scenes().scene_file("GamePlay"));
  ASSERT_TRUE(garage_data.ok() && play_data.ok());
  VehicleSelection* garage = nullptr;
  const GameObject* vehicles = nullptr;
  for (auto& root : garage_data.roots)
    if (!garage) garage = root->get_component_in_children<VehicleSelection>(true);
  for (auto& root : play_data.roots)
    if (root->name() == "Vehicles") vehicles = root.get();
  ASSERT_TRUE(garage && vehicles);
  ASSERT_EQ(vehicles->child_count(), garage->carPrice.size());

  GameObject& ground = world.create_object("Ground");
  ground.transform().set_position({0, -0.5f, 0});
  ground.add_component<BoxCollider>().set_size({600, 1, 2000});
  world.step();

  struct Run {
    int price;
    float bars, top_kmh, metres;
  };
  std::vector<Run> runs;
  for (size_t i = 0; i < vehicles->child_count(); ++i) {
    GameObject& car = world.instantiate(*vehicles->child(i), {.active = false});
    car.transform().set_position({float(i) * 12 - 24, 1.2f, -900});
    car.transform().set_rotation({});
    car.set_active(true);
    world.run_seconds(1.0);  // settled on its springs
    auto& v = *car.get_component<VehicleController>();
    const Vec3 start = car.transform().position();
    v.set_throttle(1);
    world.run_seconds(8.0);
    runs.push_back({garage->carPrice[i], garage->BarScale(int(i)), v.max_speed_kmh(),
                    (car.transform().position() - start).length()});
    v.set_throttle(0);
    car.set_active(false);
  }
  for (size_t i = 1; i < runs.size(); ++i) {
    SCOPED_TRACE("car " + std::to_string(i));
    EXPECT_GT(runs[i].price, runs[i - 1].price) << "the garage lists its cars by price";
    EXPECT_GT(runs[i].bars, runs[i - 1].bars) << "a dearer car shows longer bars";
    EXPECT_GT(runs[i].top_kmh, runs[i - 1].top_kmh);
    EXPECT_GT(runs[i].metres, runs[i - 1].metres + 1) << "and goes further in the same 8 s";
  }
}

}  // namespace
}  // namespace nr::game::test
