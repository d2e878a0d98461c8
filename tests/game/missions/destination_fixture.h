// A small scene-hub level for the destination chain tests: the hub with its records and
// controllers, the panels, the cash and hint boxes, a roster of three cars that are real
// kinematic bodies tagged "Player" (each with the pick-up reach), the soldier with his weapon
// inventory, the three enemies with their AI (far off, out of sight), a walker tagged "Flesh",
// the level objects a test gives, and the services a level needs (preferences in memory,
// physics, headless audio, UI). Levels are written with the helpers
// below; each destination may carry a marker, a real trigger volume with LevelCompleteTrigger.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/preferences.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/core/general_controller.h"
#include "game/core/general_model.h"
#include "game/core/level_model.h"
#include "game/menus/level_selection.h"
#include "game/menus/vehicle_selection.h"
#include "game/missions/destination_info.h"
#include "game/missions/level_controller.h"
#include "game/missions/level_view.h"
#include "game/player/player_change.h"

namespace nr::game::test {

// ---- scene text helpers

inline std::string vec(float x, float y, float z) {
  auto n = [](float v) { return std::to_string(v); };
  return "[" + n(x) + ", " + n(y) + ", " + n(z) + "]";
}

// A trigger volume of the given size at a place (relative to its parent).
inline std::string trigger_box(const std::string& name, const std::string& position, const std::string& more_components,
                               const std::string& tag = "Untagged", float size = 4) {
  return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": )" + position +
         R"(, "components": [{"type": "BoxCollider", "fields": {"is_trigger": true, "size": )" + vec(size, size, size) +
         "}}" + (more_components.empty() ? "" : ", " + more_components) + "]}";
}

// A destination's marker: the player reaching it completes the destination.
inline std::string marker(float x, float z = 0) {
  return trigger_box("Marker", vec(x, 0, z), R"({"type": "LevelCompleteTrigger"})");
}

// A destination object; `fields` is the body of its DestinationInfo fields ("" for none).
inline std::string destination(const std::string& name, const std::string& fields, const std::string& children = "") {
  return R"({"name": ")" + name + R"(", "active": false, "components": [{"type": "DestinationInfo", "fields": {)" + fields +
         R"(}}], "children": [)" + children + "]}";
}

// Level object `index` under Levels; `fields` adds to its LevelView fields, `destinations` are
// the chain, `children` more objects of the level. Its starting point is at (10, 0, 5), turned
// 90 degrees.
inline std::string level(int index, const std::string& fields, const std::string& destinations,
                         const std::string& children = "") {
  std::string l = "L" + std::to_string(index);
  return R"({"name": ")" + l + R"(", "active": false, "components": [{"type": "LevelView", "fields": {
      "StartingPoint": "Levels/)" + l + R"(/Start", "Destinations": "Levels/)" + l + R"(/Destinations",
      "TotalTime": 120, "OneStarDeductionTime": 60, "TwoStarDeductionTime": 30, "EarnedCash": 150)" +
         (fields.empty() ? "" : ", " + fields) + R"(}}],
    "children": [{"name": "Start", "position": [10, 0, 5], "rotation": [0, 90, 0]},
                 {"name": "Destinations", "children": [)" + destinations + "]}" +
         (children.empty() ? "" : ", " + children) + "]}";
}

// A plain level of one destination with a marker at x = 100.
inline std::string plain_level(int index) { return level(index, "", destination("D0", "", marker(100))); }

inline std::string scene_json(const std::string& levels, const std::string& extra_roots) {
  auto text = [](const char* name, bool active = true) {
    return std::string(R"({"name": ")") + name + R"(", "active": )" + (active ? "true" : "false") +
           R"(, "components": [{"type": "Text"}]})";
  };
  auto source = [](const char* name) {
    return std::string(R"({"name": ")") + name +
           R"(", "components": [{"type": "AudioSource", "fields": {"loop": true, "play_on_awake": false}}]})";
  };
  auto car = [](int i) {
    return R"({"name": "Car)" + std::to_string(i) + R"(", "tag": "Player", "position": )" + vec(-50, 0, float(20 * i)) +
           R"(, "components": [{"type": "BoxCollider", "fields": {"size": [2, 2, 4]}},
              {"type": "Rigidbody", "fields": {"is_kinematic": true, "use_gravity": false}},
              {"type": "PickAbleObjectsPicker"}]})";
  };
  std::string panels;
  for (int i = 0; i < 8; ++i) {
    std::string children;
    if (i == 0)
      children = R"(, "children": [{"name": "Timer", "components": [{"type": "Timer", "fields": {
          "timerText": "Panels/P0/TimerText", "DialogueTimeText": "Panels/P0/UsedText",
          "Medals": ["Panels/P0/M0", "Panels/P0/M1", "Panels/P0/M2"],
          "DialogueMedals": ["Panels/P0/DM0", "Panels/P0/DM1", "Panels/P0/DM2"]}}]},
          )" + text("TimerText") + ", " + text("UsedText") +
                 R"(, {"name": "M0"}, {"name": "M1"}, {"name": "M2"}, {"name": "DM0"}, {"name": "DM1"}, {"name": "DM2"}])";
    if (i == 7)
      children = R"(, "children": [{"name": "Ok", "components": [{"type": "Button", "fields": {"onClick": [
          {"target": "Hub/Controller", "component": "GeneralController", "operation": "btnEvents", "argument": "Ok"}]}}]}])";
    panels += (i ? ", " : "") + std::string(R"({"name": "P)") + std::to_string(i) + R"(", "active": false)" + children + "}";
  }
  return R"({"objects": [
  {"name": "Hub", "components": [{"type": "Game", "fields": {"model": "Hub/Model", "view": "Hub/View", "controller": "Hub/Controller"}}],
   "children": [
    {"name": "Model", "components": [
      {"type": "Model", "fields": {"general": "Hub/Model", "ui": "Hub/Model", "level": "Hub/Model", "sounds": "Hub/Model", "hints": "Hub/Model"}},
      {"type": "GeneralModel", "fields": {
        "panels": ["Panels/P0", "Panels/P1", "Panels/P2", "Panels/P3", "Panels/P4", "Panels/P5", "Panels/P6", "Panels/P7"],
        "RateUsDialogue": "UI/RateUs", "player": ["Cars/Car0", "Cars/Car1", "Cars/Car2"], "timer": "Panels/P0/Timer",
        "TotalCashComplete": "UI/TotalCashComplete", "EarnedCashComplete": "UI/EarnedCashComplete",
        "TotalCashFailed": "UI/TotalCashFailed", "EarnedCashFailed": "UI/EarnedCashFailed",
        "GamePlayCash": "UI/GamePlayCash", "GamePlayTotalCash": "UI/GamePlayTotalCash",
        "OpenButton": "UI/OpenButton", "skipButton": "UI/Skip", "pickbtn": "UI/Pick",
        "Enemy": "Enemies/Jason", "EnemyDog": "Enemies/Dog", "EnemyClown": "Enemies/Clown",
        "RewardVideoPanel": "UI/RewardVideo", "ScreenObjText": "UI/ScreenObjText",
        "EnemyCameraObj": "UI/EnemyCameras", "btnFire": "UI/Fire"}},
      {"type": "UIModel", "fields": {"musics": "UI/MusicSlider", "sounds": "UI/SoundSlider"}},
      {"type": "LevelModel", "fields": {"FadeInAndOut": "UI/Fade", "levelFailedText": "UI/LevelFailedText",
        "levelCompleteText": "UI/LevelCompleteText"}},
      {"type": "SoundModel", "fields": {
        "CameraSource": "Audio/Camera", "PanelsSource": "Audio/Panels", "LevelsSource": "Audio/Levels",
        "ButtonSource": "Audio/Button", "OtherSource1": "Audio/Other1", "OtherSource2": "Audio/Other2",
        "GamePlay": "music_gameplay", "PauseMenu": "music_pause", "LevelComplete": "jingle_level_complete",
        "LevelFailed": "jingle_level_failed", "LevelFailedJason": "jingle_level_failed_jason",
        "LevelFailedDog": "jingle_level_failed_dog", "ButtonClick": "button_click", "ObjectiveMenu": "music_objective",
        "OtherClip1": "engine_loop", "OtherClip2": "danger_alarm"}},
      {"type": "HintModel", "fields": {"HintBox": "UI/HintBox", "hintText": "UI/HintText", "CashBox": "UI/CashBox", "CashBoxText": "UI/CashBoxText"}}]},
    {"name": "View", "components": [{"type": "View", "fields": {"level": "Levels"}}]},
    {"name": "Controller", "components": [
      {"type": "Controller", "fields": {"general": "Hub/Controller", "level": "Hub/Controller", "sound": "Hub/Controller",
        "camera": "Hub/Controller", "hint": "Hub/Controller", "change": "Hub/Controller"}},
      {"type": "GeneralController"}, {"type": "LevelController"}, {"type": "SoundController"},
      {"type": "CameraController"}, {"type": "HintController"},
      {"type": "PlayerChange", "fields": {"Players": ["Cars/Car0", "Soldier"],
        "Enemies": ["Enemies/Jason", "Enemies/Dog", "Enemies/Clown"], "UI": ["UI/DriveControls", "UI/FootControls"],
        "ThirdPersonCam": "ThirdPersonCam", "EnemyCameras": ["UI/EnemyCameras/Jason", "UI/EnemyCameras/Dog", "UI/EnemyCameras/Clown"],
        "DeathAnimations": ["Deaths/Jason", "Deaths/Dog", "Deaths/Clown"], "CameraScitchBtn": "UI/CameraSwitch"}}]}]},
  {"name": "Levels", "components": [{"type": "Levels"}], "children": [)" +
         levels + R"(]},
  {"name": "Panels", "children": [)" +
         panels + R"(]},
  {"name": "UI", "children": [
    {"name": "RateUs", "active": false}, {"name": "RewardVideo", "active": false}, )" +
         text("TotalCashComplete") + ", " + text("EarnedCashComplete") + ", " + text("TotalCashFailed") + ", " +
         text("EarnedCashFailed") + ", " + text("GamePlayCash") + ", " + text("GamePlayTotalCash") + ", " +
         text("ScreenObjText") + ", " + text("HintText") + ", " + text("CashBoxText") + ", " +
         text("LevelFailedText", false) + ", " + text("LevelCompleteText", false) + R"(,
    {"name": "HintBox", "active": false}, {"name": "CashBox", "active": false},
    {"name": "OpenButton", "active": false, "components": [{"type": "Button", "fields": {"onClick": [
      {"target": "Hub/Controller", "component": "GeneralController", "operation": "OpenIt"}]}}]},
    {"name": "Pick", "active": false, "components": [{"type": "Button", "fields": {"onClick": [
      {"target": "Hub/Controller", "component": "GeneralController", "operation": "PickItem"}]}}]},
    {"name": "Skip", "active": false}, {"name": "Fire", "active": false},
    {"name": "EnemyCameras", "active": false, "children": [{"name": "Jason", "active": false}, {"name": "Dog", "active": false},
      {"name": "Clown", "active": false}]},
    {"name": "CameraSwitch", "active": false}, {"name": "DriveControls"}, {"name": "FootControls", "active": false},
    {"name": "Fade", "active": false, "components": [{"type": "Animator", "fields": {"parameters": [{"name": "isAgain", "type": "bool", "default": true}]}}]},
    {"name": "MusicSlider", "components": [{"type": "Slider"}]}, {"name": "SoundSlider", "components": [{"type": "Slider"}]}]},
  {"name": "Audio", "children": [)" +
         source("Camera") + ", " + source("Panels") + ", " + source("Levels") + ", " + source("Button") + ", " +
         source("Other1") + ", " + source("Other2") + R"(]},
  {"name": "Cars", "children": [)" +
         car(0) + ", " + car(1) + ", " + car(2) + R"(]},
  {"name": "Soldier", "active": false, "components": [{"type": "FPSPlayer"},
      {"type": "Rigidbody", "fields": {"use_gravity": false}}],
    "children": [{"name": "Camera", "children": [{"name": "Weapons", "components": [{"type": "PlayerWeapons", "fields": {
      "weaponOrder": ["Soldier/Camera/Weapons/Knife", "Soldier/Camera/Weapons/Pistol", null, "Soldier/Camera/Weapons/Rifle"],
      "switch_time": 0.4}}],
      "children": [{"name": "Knife", "active": false}, {"name": "Pistol", "active": false}, {"name": "Rifle", "active": false}]}]}]},
  {"name": "FPS", "components": [{"type": "GameController", "fields": {"fpsCamera": "Soldier/Camera"}}]},
  {"name": "ThirdPersonCam"},
  {"name": "Enemies", "children": [
    {"name": "Jason", "position": [500, 0, -500], "components": [{"type": "AI"}]},
    {"name": "Dog", "position": [520, 0, -500], "components": [{"type": "AI"}]},
    {"name": "Clown", "position": [540, 0, -500], "components": [{"type": "AI"}]}]},
  {"name": "Deaths", "children": [{"name": "Jason", "active": false}, {"name": "Dog", "active": false}, {"name": "Clown", "active": false}]},
  {"name": "Walker", "tag": "Flesh", "position": [-50, 0, -40], "components": [
    {"type": "BoxCollider", "fields": {"size": [1, 2, 1]}}, {"type": "Rigidbody", "fields": {"is_kinematic": true, "use_gravity": false}}]}
  )" + (extra_roots.empty() ? "" : ", " + extra_roots) +
         "\n]}";
}

// A world with the services a level needs and the level scene loaded for a chosen level and car,
// its first frame run (the briefing is up, time paused).
class DestinationLevel : public ::testing::Test {
 protected:
  void SetUp() override {
    log::set_stderr(getenv("NR_TEST_LOG") != nullptr);
    LevelSelection::levelSelected = 0;
    LevelSelection::isTimeUp = false;
    VehicleSelection::selectedVehicle = 0;
  }

  void load(const std::string& levels, int level = 0, int vehicle = 0, const std::string& extra_roots = "") {
    LevelSelection::levelSelected = level;
    VehicleSelection::selectedVehicle = vehicle;
    WorldOptions wo;
    wo.data_dir = NR_TEST_DATA_DIR;
    world = std::make_unique<World>(std::move(wo));
    prefs_ = static_cast<Preferences*>(&world->add_service(Preferences::open(":memory:")));
    for (auto& [k, v] : stored_ints) prefs_->set_int(k, v);
    PhysicsWorld::install(*world);
    AudioSystemOptions ao;
    ao.clip_folder = std::string(NR_DEFAULT_DATA_DIR) + "/audio";
    world->add_service(std::make_unique<AudioSystem>(*world, std::move(ao)));
    ui_ = &UiSystem::of(*world);
    auto r = SceneLoader(*world).load_text(scene_json(levels, extra_roots), "destinations.json");
    ASSERT_TRUE(r.ok()) << r.problems[0].to_string();
    world->adopt(std::move(r.roots));
    gm = comp<GeneralModel>("Hub/Model");
    lm = comp<LevelModel>("Hub/Model");
    lc = comp<LevelController>("Hub/Controller");
    change = comp<PlayerChange>("Hub/Controller");
    world->step();
  }

  // "Ok" on the briefing: time runs, the cut-scene panel shows, the start objects begin.
  void play() {
    ASSERT_TRUE(press("Panels/P7/Ok"));
    world->step();
  }

  GameObject* obj(const std::string& path) const { return world->find_path(path, true); }
  template <class T>
  T* comp(const std::string& path) const {
    GameObject* o = obj(path);
    return o ? o->get_component<T>() : nullptr;
  }
  bool active(const std::string& path) const { return obj(path) && obj(path)->active_in_hierarchy(); }
  bool press(const std::string& path) { return ui_->press(*comp<Button>(path)); }
  std::string text_of(const std::string& path) const { return comp<Text>(path)->text(); }

  // Puts an object somewhere and lets a few physics steps see it there.
  void move_to(const std::string& path, Vec3 p, int frames = 3) {
    obj(path)->transform().set_position(p);
    world->run_frames(frames);
  }

  LevelView& current_level() const { return *lm->CurrentLevelInfo; }
  DestinationInfo& destination_info(int level, const std::string& dest) const {
    return *comp<DestinationInfo>("Levels/L" + std::to_string(level) + "/Destinations/" + dest);
  }
  // The chain moved on as a trigger, a pick-up or a door would move it.
  void reach_current() {
    world->guarded(lc, "test", [&] { lc->ActivateNextDestinationPoint(); });
  }

  std::vector<std::pair<std::string, int>> stored_ints;
  std::unique_ptr<World> world;
  GeneralModel* gm = nullptr;
  LevelModel* lm = nullptr;
  LevelController* lc = nullptr;
  PlayerChange* change = nullptr;

 private:
  Preferences* prefs_ = nullptr;
  UiSystem* ui_ = nullptr;
};

}  // namespace nr::game::test
