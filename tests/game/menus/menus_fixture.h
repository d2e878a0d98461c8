// A world for the menu screens: an in-memory preferences store, the platform, UI and audio
// services and both ad network simulators (no ad ever fills, so every ad break shows up as one
// new interstitial request). The screens are the game's real scene files; the build list is
// this folder's data/scenes, stand-in scenes that the screens move to.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/prefs/preferences.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/core/pref_keys.h"
#include "game/menus/level_selection.h"
#include "game/menus/scene_controller.h"
#include "game/menus/vehicle_selection.h"
#include "game/services/corvane_monetization.h"
#include "kits/ads/mobile_ads.h"
#include "kits/ads/placement_ads.h"

namespace nr::game::test {

inline const std::string kGameData = NR_DEFAULT_DATA_DIR;

class MenusTest : public ::testing::Test {
 protected:
  MenusTest() : world(WorldOptions{.data_dir = NR_TEST_DATA_DIR}) {}

  void SetUp() override {
    log::set_stderr(false);
    LevelSelection::levelSelected = 0;
    LevelSelection::isTimeUp = false;
    VehicleSelection::selectedVehicle = 0;
    prefs = static_cast<Preferences*>(&world.add_service(Preferences::open(":memory:")));
    platform = static_cast<Platform*>(&world.add_service(std::make_unique<Platform>()));
    world.add_service(std::make_unique<UiSystem>());
    AudioSystemOptions audio;
    audio.clip_folder = kGameData + "/audio";
    audio.preload = false;
    world.add_service(std::make_unique<AudioSystem>(world, std::move(audio)));
    MobileAdsSettings first;
    first.interstitial = AdFill::no_fill;
    PlacementAdsSettings second;
    second.fill = AdFill::no_fill;
    mobile = static_cast<MobileAds*>(&world.add_service(std::make_unique<MobileAds>(first)));
    placement = static_cast<PlacementAds*>(&world.add_service(std::make_unique<PlacementAds>(second)));
    // The main menu's loading overlay, from the game's templates.
    auto overlay = SceneLoader(world).load_file(kGameData + "/templates/menus/CustomLoadingPanel.json");
    ASSERT_TRUE(overlay.ok());
    world.templates().add("menus/CustomLoadingPanel", std::move(overlay.roots.front()));
  }

  // Opens one of the game's screens (data/scenes/NAME.json) as the running scene; its first
  // frame has not run yet, so a test may still set preferences or fields.
  void open(const std::string& screen) {
    std::vector<LoadProblem> problems;
    ASSERT_TRUE(world.scenes().load_file_now(kGameData + "/scenes/" + screen + ".json", &problems))
        << (problems.empty() ? "" : problems.front().to_string());
  }
  // Opens it and runs its first frame.
  void start(const std::string& screen) {
    open(screen);
    world.step();
  }

  GameObject& at(const std::string& path) {
    GameObject* o = world.find_path(path, true);
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
  }
  template <class T>
  T& get(const std::string& path) {
    T* c = at(path).get_component<T>();
    if (!c) throw std::runtime_error(path + " has no " + T::static_type_name());
    return *c;
  }
  bool active(const std::string& path) { return at(path).active_in_hierarchy(); }
  // A tap on the button, as a player's: true when it took it.
  bool press(const std::string& path) { return UiSystem::of(world).press(get<Button>(path)); }
  bool drag(const std::string& path, float value) { return UiSystem::of(world).drag_slider(get<Slider>(path), value); }

  // Ad breaks so far: each asks the first network for a new interstitial (none ever fills).
  int interstitial_requests() const {
    return int(std::count_if(mobile->calls().begin(), mobile->calls().end(),
                             [](const std::string& c) { return c.rfind("create_interstitial", 0) == 0; }));
  }
  // Clips and one-shots sounding now: a click adds one.
  int voices() { return int(AudioSystem::of(world)->lock_mixer()->live_voices()); }

  // The scene running after the frame's end (a load asked for this frame takes over then).
  std::string scene_after_frame() {
    world.step();
    return world.scenes().active_name();
  }

  World world;
  Preferences* prefs = nullptr;
  Platform* platform = nullptr;
  MobileAds* mobile = nullptr;
  PlacementAds* placement = nullptr;
  log::LogCapture logs;
};

}  // namespace nr::game::test
