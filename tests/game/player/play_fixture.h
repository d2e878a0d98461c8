// A small scene-hub level for the player switch, the camera button, the wrecks and the staged
// sequences: the hub with its records and controllers, two levels (level 0 with a three-step
// opening and a two-step ending, level 1 with an opening of no steps), the eight panels, a roster
// of four cars (with three, two, no viewpoints, and no viewpoint holder at all), the chase
// camera rig with the main camera, the soldier with his character, rigid body and weapon
// inventory, the three enemies with their camera views and death scenes, the main light, and a
// mid-level sequence of two camera shots sharing one typed caption.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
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
#include "game/missions/level_view.h"
#include "game/player/player_change.h"

namespace nr::game::play_test {

inline std::string play_scene_json() {
  auto text = [](const std::string& name, bool active = true) {
    return R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") +
           R"(, "components": [{"type": "Text"}]})";
  };
  auto source = [](const std::string& name) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "AudioSource", "fields": {"play_on_awake": false}}]})";
  };
  auto steps = [](const std::string& prefix, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += std::string(i ? ", " : "") + R"({"name": ")" + prefix + std::to_string(i) + R"(", "active": false})";
    return s;
  };
  std::string panels;
  for (int i = 0; i < 8; ++i) {
    std::string children;
    if (i == 0)
      children = R"(, "children": [
        {"name": "Timer", "components": [{"type": "Timer", "fields": {"timerText": "Panels/P0/TimerText",
          "DialogueTimeText": "Panels/P0/UsedText"}}]}, )" +
                 text("TimerText") + ", " + text("UsedText") + "]";
    if (i == 7)
      children = R"(, "children": [{"name": "Ok", "components": [{"type": "Button", "fields": {"onClick": [
        {"target": "Hub/Controller", "component": "GeneralController", "operation": "btnEvents", "argument": "Ok"}]}}]}])";
    panels += std::string(i ? ",\n" : "") + R"({"name": "P)" + std::to_string(i) + R"(", "active": false)" + children + "}";
  }
  auto car = [](int n, int viewpoints, bool features) {
    std::string s = R"({"name": "Car)" + std::to_string(n) + R"(", "active": false)";
    if (features)
      s += R"(, "components": [{"type": "ExtraFeatures", "fields": {"CameraAngle": "Cars/Car)" + std::to_string(n) + R"(/Angles"}}])";
    std::string angles;
    for (int v = 0; v < viewpoints; ++v)
      angles += std::string(v ? ", " : "") + R"({"name": "V)" + std::to_string(v) + R"(", "position": [0, )" + std::to_string(v) + R"(, 0]})";
    s += R"(, "children": [{"name": "Angles", "children": [)" + angles + "]}]}";
    return s;
  };
  auto enemy = [](const std::string& name, int x) {
    return R"({"name": ")" + name + R"(", "active": false, "position": [)" + std::to_string(x) +
           R"(, 0, 500], "components": [{"type": "AI", "fields": {"sight_range": 0}}]})";
  };

  return R"({"objects": [
  {"name": "Hub", "components": [{"type": "Game", "fields": {"model": "Hub/Model", "view": "Hub/View", "controller": "Hub/Controller"}}],
   "children": [
    {"name": "Model", "components": [
      {"type": "Model", "fields": {"general": "Hub/Model", "ui": "Hub/Model", "level": "Hub/Model", "sounds": "Hub/Model", "hints": "Hub/Model"}},
      {"type": "GeneralModel", "fields": {
        "panels": ["Panels/P0", "Panels/P1", "Panels/P2", "Panels/P3", "Panels/P4", "Panels/P5", "Panels/P6", "Panels/P7"],
        "RateUsDialogue": "UI/RateUs", "player": ["Cars/Car0", "Cars/Car1", "Cars/Car2", "Cars/Car3"], "timer": "Panels/P0/Timer",
        "TotalCashComplete": "UI/TotalCashComplete", "EarnedCashComplete": "UI/EarnedCashComplete",
        "TotalCashFailed": "UI/TotalCashFailed", "EarnedCashFailed": "UI/EarnedCashFailed",
        "GamePlayCash": "UI/GamePlayCash", "GamePlayTotalCash": "UI/GamePlayTotalCash",
        "skipButton": "UI/Skip", "Enemy": "Enemies/Jason", "EnemyDog": "Enemies/Dog", "EnemyClown": "Enemies/Clown",
        "RewardVideoPanel": "UI/RewardVideo", "ScreenObjText": "UI/ScreenObjText",
        "EnemyCameraObj": "UI/EnemyCameras", "MyDirectionalLight": "Sun"}},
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
        "Enemies": ["Enemies/Jason", "Enemies/Dog", "Enemies/Clown"], "UI": ["UI/DrivingControls", "UI/FootControls"],
        "ThirdPersonCam": "ThirdPersonCam",
        "EnemyCameras": ["UI/EnemyCameras/Jason", "UI/EnemyCameras/Dog", "UI/EnemyCameras/Clown"],
        "DeathAnimations": ["Deaths/Jason", "Deaths/Dog", "Deaths/Clown"], "CameraScitchBtn": "UI/CameraSwitch"}}]}]},
  {"name": "Levels", "components": [{"type": "Levels"}], "children": [
    {"name": "L0", "active": false, "components": [{"type": "LevelView", "fields": {
      "StartingPoint": "Levels/L0/Start", "Destinations": "Levels/L0/Destinations", "TotalTime": 180,
      "OneStarDeductionTime": 120, "TwoStarDeductionTime": 60, "EarnedCash": 100,
      "isStartDelay": true, "StartDelayTime": 30, "StartingEffectObjects": ["Levels/L0/Opening"],
      "StartingEffects": "Levels/L0/Opening", "EndingEffects": "Levels/L0/Ending"}}],
     "children": [
      {"name": "Start", "position": [40, 0.5, 12], "rotation": [0, 45, 0]},
      {"name": "Opening", "active": false, "components": [{"type": "StartingEffect", "fields": {
        "Effects": ["Levels/L0/Opening/S0", "Levels/L0/Opening/S1", "Levels/L0/Opening/S2"],
        "timeToActive": [1.0, 2.0, 1.5], "isStartingEffect": true}}], "children": [)" +
         steps("S", 3) + R"(]},
      {"name": "Ending", "active": false, "components": [{"type": "StartingEffect", "fields": {
        "Effects": ["Levels/L0/Ending/E0", "Levels/L0/Ending/E1"], "timeToActive": [1.0, 1.0], "isStartingEffect": false}}],
       "children": [)" +
         steps("E", 2) + R"(]},
      {"name": "Destinations", "children": [
        {"name": "D0", "active": false, "components": [{"type": "DestinationInfo", "fields": {"isJasonAllowed": true, "isClownAllowed": true}}]},
        {"name": "D1", "active": false, "components": [{"type": "DestinationInfo"}]}]}]},
    {"name": "L1", "active": false, "components": [{"type": "LevelView", "fields": {
      "StartingPoint": "Levels/L1/Start", "Destinations": "Levels/L1/Destinations", "TotalTime": 180,
      "isStartDelay": true, "StartDelayTime": 30, "StartingEffectObjects": ["Levels/L1/Opening"],
      "StartingEffects": "Levels/L1/Opening", "EndingEffects": "Levels/L1/Opening"}}],
     "children": [
      {"name": "Start", "position": [-5, 1, -5]},
      {"name": "Opening", "active": false, "components": [{"type": "StartingEffect", "fields": {"isStartingEffect": true}}]},
      {"name": "Destinations", "children": [
        {"name": "D0", "active": false, "components": [{"type": "DestinationInfo", "fields": {"isDogAllowed": true}}]}]}]}]},
  {"name": "Panels", "children": [)" +
         panels + R"(]},
  {"name": "UI", "children": [
    {"name": "RateUs", "active": false}, {"name": "RewardVideo", "active": false},
    )" + text("TotalCashComplete") +
         ", " + text("EarnedCashComplete") + ", " + text("TotalCashFailed") + ", " + text("EarnedCashFailed") + ", " +
         text("GamePlayCash") + ", " + text("GamePlayTotalCash") + ", " + text("ScreenObjText") + ", " +
         text("LevelFailedText", false) + ", " + text("LevelCompleteText", false) + ", " + text("HintText") + ", " +
         text("CashBoxText") + R"(,
    {"name": "HintBox", "active": false}, {"name": "CashBox", "active": false}, {"name": "Skip", "active": false},
    {"name": "DrivingControls"}, {"name": "FootControls", "active": false},
    {"name": "EnemyCameras", "active": false, "children": [{"name": "Jason", "active": false}, {"name": "Dog", "active": false}, {"name": "Clown", "active": false}]},
    {"name": "CameraSwitch", "active": false},
    {"name": "Caption", "active": false, "components": [{"type": "Text"}, {"type": "UITextTypeWriter", "fields": {"txt": "UI/Caption"}}]},
    {"name": "Fade", "components": [{"type": "Animator", "fields": {"parameters": [{"name": "isAgain", "type": "bool"}]}}]},
    {"name": "MusicSlider", "components": [{"type": "Slider"}]},
    {"name": "SoundSlider", "components": [{"type": "Slider"}]}]},
  {"name": "Audio", "children": [)" +
         source("Camera") + ", " + source("Panels") + ", " + source("Levels") + ", " + source("Button") + ", " +
         source("Other1") + ", " + source("Other2") + R"(]},
  {"name": "Sun", "components": [{"type": "Light", "fields": {"light_type": "directional"}}]},
  {"name": "Cars", "children": [)" +
         car(0, 3, true) + ", " + car(1, 2, true) + ", " + car(2, 0, true) + ", " + car(3, 1, false) + R"(]},
  {"name": "ThirdPersonCam", "active": false, "children": [
    {"name": "MainCam", "tag": "MainCamera", "components": [{"type": "Camera"}, {"type": "VehicleCamera", "fields": {"target": "Cars/Car0/Angles/V0"}}]}]},
  {"name": "Soldier", "active": false, "children": [
    {"name": "Body", "components": [{"type": "FPSPlayer", "fields": {"PlayerWeaponsComponent": "Soldier/Body/FpsCamera/Weapons"}},
                                    {"type": "Rigidbody"}],
     "children": [{"name": "FpsCamera", "children": [{"name": "Weapons", "components": [{"type": "PlayerWeapons"}]}]}]}]},
  {"name": "Enemies", "children": [)" +
         enemy("Jason", 0) + ", " + enemy("Dog", 10) + ", " + enemy("Clown", 20) + R"(]},
  {"name": "MidScene", "active": false, "components": [{"type": "ActivateMidScene", "fields": {
    "Effects": ["MidScene/Shot0", "MidScene/Shot1"], "timeToActive": [3.0, 2.0]}}],
   "children": [
    {"name": "Shot0", "active": false, "components": [{"type": "StartingEffectSmall", "fields": {
      "cam1": "MidScene/Shot0/Cam1", "cam2": "MidScene/Shot0/Cam2", "TextShow": "UI/Caption",
      "obj1": "Jason is near", "obj2": "Run to the gate", "camTime": 1.5, "objective_speed1": 1, "objective_speed2": 2,
      "isLightOff": true}}],
     "children": [{"name": "Cam1"}, {"name": "Cam2", "active": false}]},
    {"name": "Shot1", "active": false, "components": [{"type": "StartingEffectSmall", "fields": {
      "cam1": "MidScene/Shot1/Cam1", "cam2": "MidScene/Shot1/Cam2", "TextShow": "UI/Caption",
      "obj1": "Hide", "obj2": "Now", "camTime": 1.0}}],
     "children": [{"name": "Cam1"}, {"name": "Cam2", "active": false}]}]},
  {"name": "Deaths", "children": [
    {"name": "Jason", "active": false, "rotation": [0, 30, 0]}, {"name": "Dog", "active": false}, {"name": "Clown", "active": false}]}
]})";
}

// A world with the services a level needs (preferences in memory, headless audio with the
// game's clips, UI, platform), the level loaded for a chosen level and car, and its first frame.
class PlayLevel : public ::testing::Test {
 protected:
  void SetUp() override {
    log::set_stderr(false);
    LevelSelection::levelSelected = 0;
    LevelSelection::isTimeUp = false;
    VehicleSelection::selectedVehicle = 0;
  }

  void load(int level = 0, int vehicle = 0) {
    LevelSelection::levelSelected = level;
    VehicleSelection::selectedVehicle = vehicle;
    world = std::make_unique<World>();
    world->add_service(Preferences::open(":memory:"));
    world->add_service(std::make_unique<AudioSystem>(*world));
    ui = &UiSystem::of(*world);
    world->add_service(std::make_unique<Platform>());
    auto r = SceneLoader(*world).load_text(play_scene_json(), "play_level.json");
    ASSERT_TRUE(r.ok()) << r.problems[0].to_string();
    world->adopt(std::move(r.roots));
    gc = comp<GeneralController>("Hub/Controller");
    gm = comp<GeneralModel>("Hub/Model");
    lm = comp<LevelModel>("Hub/Model");
    change = comp<PlayerChange>("Hub/Controller");
    world->step();
  }

  GameObject* obj(const std::string& path) const { return world->find_path(path, true); }
  template <class T>
  T* comp(const std::string& path) const {
    GameObject* o = obj(path);
    return o ? o->get_component<T>() : nullptr;
  }
  bool active(const std::string& path) const { return obj(path) && obj(path)->active_in_hierarchy(); }
  bool shown(const std::string& path) const { return obj(path) && obj(path)->active_self(); }

  // The index of the one panel shown; -1 when none, -2 when more than one.
  int shown_panel() const {
    int panel = -1;
    for (int i = 0; i < 8; ++i)
      if (obj("Panels/P" + std::to_string(i))->active_self()) panel = panel == -1 ? i : -2;
    return panel;
  }

  bool press(const std::string& path) { return ui->press(*comp<Button>(path)); }

  // Runs `seconds` of game time at 60 frames per second.
  void run(double seconds) { world->run_seconds(seconds); }

  // Calls a component's operation the way a button or another component would: errors are
  // reported and the call ends.
  template <class F>
  void call(Component* c, F&& f) {
    world->guarded(c, "test", std::forward<F>(f));
  }

  std::unique_ptr<World> world;
  UiSystem* ui = nullptr;
  GeneralController* gc = nullptr;
  GeneralModel* gm = nullptr;
  LevelModel* lm = nullptr;
  PlayerChange* change = nullptr;
};

}  // namespace nr::game::play_test
