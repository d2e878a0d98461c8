// A small scene-hub level for the level flow, countdown and sound tests: the hub with its five
// records and six controllers, ten level objects of two destinations each, the eight panels with
// their buttons wired as a designer would, the countdown on the controls panel, the six audio
// sources with the game's clips, the roster of two cars, the soldier, the three enemies, a door
// and a pickable object. The data folder holds two tiny scenes, "Loading" and "MainMenu", so that
// leaving the level really loads a scene.
#pragma once

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/prefs/preferences.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/audio/sound_controller.h"
#include "game/core/general_controller.h"
#include "game/core/general_model.h"
#include "game/core/level_model.h"
#include "game/core/sound_model.h"
#include "game/menus/level_selection.h"
#include "game/menus/vehicle_selection.h"
#include "game/missions/level_controller.h"
#include "game/missions/level_view.h"
#include "game/missions/timer.h"
#include "tests/support/hub_level.h"
#include "tests/support/hub_scene.h"

namespace nr::game::test {

inline std::string flow_scene_json() {
  using namespace hub_scene;
  // Every button plays the click first, as the designer wires them.
  auto button = [](const char* name, const char* op, const char* arg) {
    std::string a = arg ? fmt::format(R"(, "argument": {})", arg) : "";
    return fmt::format(R"({{"name": "{}", "components": [{{"type": "Button", "fields": {{"onClick": [
        {{"target": "Hub/Controller", "component": "SoundController", "operation": "ButtonClick"}},
        {{"target": "Hub/Controller", "component": "GeneralController", "operation": "{}"{}}}]}}}}]}})",
                       name, op, a);
  };
  auto slider = [](const char* name, const char* op) {
    return fmt::format(R"({{"name": "{}", "components": [{{"type": "Slider", "fields": {{"onValueChanged": [
      {{"target": "Hub/Controller", "component": "SoundController", "operation": "{}"}}]}}}}]}})",
                       name, op);
  };
  auto door = [](const char* name, const char* tag) {
    return fmt::format(R"({{"name": "{}", "tag": "{}", "components": [{{"type": "Animator", "fields": {{"parameters": [{{"name": "OpenDoor", "type": "bool"}}]}}}}]}})",
                       name, tag);
  };

  std::string level_objects;
  for (int i = 0; i < 10; ++i) {
    level_objects += std::string(i ? ",\n" : "") +
                     level_view(i, fmt::format(R"("TotalTime": 180, "OneStarDeductionTime": 120, "TwoStarDeductionTime": 60, "EarnedCash": 150,
        "StartingEffects": "Levels/L{0}/Opening", "EndingEffects": "Levels/L{0}/Ending")", i),
                                R"({"name": "Start", "position": [10, 0, 5]},
        {"name": "Opening", "active": false},
        {"name": "Ending", "active": false},
        {"name": "Destinations", "children": [
          {"name": "D0", "active": false, "components": [{"type": "DestinationInfo"}]},
          {"name": "D1", "active": false, "components": [{"type": "DestinationInfo", "fields": {"Cash": 25}}]}]})");
  }

  auto panel_children = [&](int i) -> std::string {
    switch (i) {
      case 0: return join({timer_children(true), button("Pause", "btnEvents", R"("Pause")"), button("Pick", "PickItem", nullptr)});
      case 1:
        return join({button("Resume", "btnEvents", R"("Resume")"), button("Restart", "btnEvents", R"("Restart")"),
                     button("Home", "btnEvents", R"("Home")")});
      case 2: return button("Next", "btnEvents", R"("Next")");
      case 4:
        return join({button("WatchVideo", "ShowRewardVideo", nullptr),
                     button("CloseOffer", "CloseRewardPanelAndShowAd", R"("UI/RewardVideo")"),
                     button("Restart", "btnEvents", R"("Restart")")});
      case 7: return button("Ok", "btnEvents", R"("Ok")");
      default: return "";
    }
  };

  return scene({
      hub({.cars = 2,
           .general_fields = R"("OpenButton": "UI/OpenButton", "pickbtn": "Panels/P0/Pick", "PickableItem": "Pickup")",
           .level_fields = R"("FailedText": "Caught!", "CompletedText": "Well driven")"}),
      levels(level_objects),
      panels(panel_children),
      group("UI", join({ui_records(), R"({"name": "OpenButton", "active": false, "components": [{"type": "Button", "fields": {"onClick": [
      {"target": "Hub/Controller", "component": "GeneralController", "operation": "OpenIt"}]}}]},
    {"name": "Skip", "active": false}, {"name": "EnemyCameras", "active": false})",
                        fade(), slider("MusicSlider", "onMusicVolumeChange"), slider("SoundSlider", "onSoundVolumeChange")})),
      audio({true, true, false, false, true, true}),
      group("Cars", R"({"name": "Car0"}, {"name": "Car1"})"),
      R"({"name": "Soldier", "active": false})",
      R"({"name": "ThirdPersonCam"})",
      group("Enemies", R"({"name": "Jason"}, {"name": "Dog"}, {"name": "Clown"})"),
      R"({"name": "Pickup"})",
      group("Doors", join({door("MainDoor", "maindoor"), door("Room1", "roomdoor1"), door("Room2", "roomdoor2")})),
  });
}

// A world with the services a level needs (preferences in memory, headless audio with the game's
// clips, UI, platform), and the level loaded for a chosen level and car.
class FlowLevel : public hub_scene::HubLevelTest {
 protected:
  // Loads the level scene as the loading screen would, and runs its first frame.
  void load(int level = 0, int vehicle = 0) {
    LevelSelection::levelSelected = level;
    VehicleSelection::selectedVehicle = vehicle;
    WorldOptions wo;
    // The two scenes a level leaves to, next to this file (other test folders use it too).
    wo.data_dir = (std::filesystem::path(__FILE__).parent_path() / "data").string();
    world = std::make_unique<World>(std::move(wo));
    prefs_ = static_cast<Preferences*>(&world->add_service(Preferences::open(":memory:")));
    for (auto& [k, v] : stored_ints) prefs_->set_int(k, v);
    for (auto& [k, v] : stored_floats) prefs_->set_float(k, v);
    AudioSystemOptions ao;
    ao.clip_folder = std::string(NR_DEFAULT_DATA_DIR) + "/audio";
    audio_ = static_cast<AudioSystem*>(&world->add_service(std::make_unique<AudioSystem>(*world, std::move(ao))));
    ui = &UiSystem::of(*world);
    platform_ = static_cast<Platform*>(&world->add_service(std::make_unique<Platform>()));
    ASSERT_NO_FATAL_FAILURE(adopt_scene(flow_scene_json(), "flow_level.json"));
    gc = comp<GeneralController>("Hub/Controller");
    gm = comp<GeneralModel>("Hub/Model");
    lm = comp<LevelModel>("Hub/Model");
    sm = comp<SoundModel>("Hub/Model");
    timer = comp<Timer>("Panels/P0/Timer");
    world->step();
  }

  Preferences& prefs() { return *prefs_; }

  // The briefing's "Ok", then the opening sequence's end hands the controls over (panel 0).
  void start_playing() {
    ASSERT_TRUE(press("Panels/P7/Ok"));
    gc->activatingPanels(GeneralController::kControlsPanel);
    world->step();  // the countdown's first frame
  }

  LevelView& current_level() const { return *lm->CurrentLevelInfo; }
  // Reaches the remaining destinations of the chain, as the level's triggers would.
  void reach_all_destinations() {
    auto* lc = comp<LevelController>("Hub/Controller");
    for (int guard = 0; guard < 10 && !gm->isLevelComplete && !gm->isGameOver; ++guard)
      world->guarded(lc, "test", [&] { lc->ActivateNextDestinationPoint(); });
  }

  AudioSource& src(const char* name) const { return *comp<AudioSource>(std::string("Audio/") + name); }
  bool plays(const char* source, const char* clip) const {
    AudioSource& s = src(source);
    return s.is_playing() && s.clip().name() == clip;
  }

  std::vector<std::pair<std::string, int>> stored_ints;
  std::vector<std::pair<std::string, float>> stored_floats;
  GeneralController* gc = nullptr;
  GeneralModel* gm = nullptr;
  LevelModel* lm = nullptr;
  SoundModel* sm = nullptr;
  Timer* timer = nullptr;

 private:
  Preferences* prefs_ = nullptr;
  AudioSystem* audio_ = nullptr;
  Platform* platform_ = nullptr;
};

}  // namespace nr::game::test
