// A small scene-hub level with real enemies: the hub with its records and controllers, one
// level, the eight panels, a roster of two cars on a flat ground, the soldier with his walking
// body, movement controller, lean collider, camera and weapon inventory, and the three enemies
// (Jason, the dog, the clown) with their AI, attack, audio source and muzzle flash, their camera
// views and death scenes. The enemies start hidden and chase the first car.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/platform.h"
#include "engine/prefs/preferences.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "game/combat/npc_attack.h"
#include "game/core/general_controller.h"
#include "game/core/general_model.h"
#include "game/core/pref_keys.h"
#include "game/core/sound_model.h"
#include "game/menus/level_selection.h"
#include "game/menus/vehicle_selection.h"
#include "game/player/player_change.h"
#include "kits/fps/ai.h"
#include "kits/fps/fps_player.h"
#include "kits/fps/fps_rigid_body_walker.h"

namespace nr::game::test {

inline std::string enemy_level_json() {
  auto text = [](const std::string& name, bool active = true) {
    return R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") +
           R"(, "components": [{"type": "Text"}]})";
  };
  auto source = [](const std::string& name) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "AudioSource", "fields": {"play_on_awake": false}}]})";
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
  auto car = [](int n, int x) {
    return R"({"name": "Car)" + std::to_string(n) + R"(", "layer": 10, "active": false, "position": [)" +
           std::to_string(x) + R"(, 0.75, 0], "components": [{"type": "BoxCollider", "fields": {"size": [2, 1.5, 4]}}]})";
  };
  auto enemy = [](const std::string& name, const std::string& tag, int x) {
    const std::string path = "Enemies/" + name;
    return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "layer": 13, "active": false, "position": [)" +
           std::to_string(x) + R"(, 0, -30], "components": [
        {"type": "CapsuleCollider", "fields": {"center": [0, 1, 0]}},
        {"type": "AudioSource", "fields": {"play_on_awake": false, "volume": 0.8}},
        {"type": "AI", "fields": {"target": "Cars/Car0", "playerTransform": "Cars/Car0", "playerObj": "Cars/Car0",
          "sight_range": 40, "attack_range": 12, "run_speed": 5, "reaction_time": 0.3, "attack_interval": 1.0,
          "search_time": 3}},
        {"type": "CharacterDamage"},
        {"type": "NPCAttack", "fields": {"WeaponEffectsComponent": "Soldier/Body", "muzzleFlash": ")" +
           path + R"(/Flash", "firesnd": "gun_shot", "burstShots": 3, "randomShots": 2, "inaccuracy": 0.3}}],
       "children": [{"name": "Flash", "position": [0.3, 1.4, 0.6], "components": [{"type": "Renderer", "enabled": false}]}]})";
  };

  return R"({"objects": [
  {"name": "Hub", "components": [{"type": "Game", "fields": {"model": "Hub/Model", "view": "Hub/View", "controller": "Hub/Controller"}}],
   "children": [
    {"name": "Model", "components": [
      {"type": "Model", "fields": {"general": "Hub/Model", "ui": "Hub/Model", "level": "Hub/Model", "sounds": "Hub/Model", "hints": "Hub/Model"}},
      {"type": "GeneralModel", "fields": {
        "panels": ["Panels/P0", "Panels/P1", "Panels/P2", "Panels/P3", "Panels/P4", "Panels/P5", "Panels/P6", "Panels/P7"],
        "RateUsDialogue": "UI/RateUs", "player": ["Cars/Car0", "Cars/Car1"], "timer": "Panels/P0/Timer",
        "TotalCashComplete": "UI/TotalCashComplete", "EarnedCashComplete": "UI/EarnedCashComplete",
        "TotalCashFailed": "UI/TotalCashFailed", "EarnedCashFailed": "UI/EarnedCashFailed",
        "GamePlayCash": "UI/GamePlayCash", "GamePlayTotalCash": "UI/GamePlayTotalCash",
        "skipButton": "UI/Skip", "Enemy": "Enemies/Jason", "EnemyDog": "Enemies/Dog", "EnemyClown": "Enemies/Clown",
        "RewardVideoPanel": "UI/RewardVideo", "ScreenObjText": "UI/ScreenObjText", "EnemyCameraObj": "UI/EnemyCameras"}},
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
        "DeathAnimations": ["Deaths/Jason", "Deaths/Dog", "Deaths/Clown"], "CameraScitchBtn": "UI/CameraSwitch"}}]},
    {"name": "GC", "components": [{"type": "GameController", "fields": {"fpsCamera": "Soldier/Body/FPSCamera"}}]}]},
  {"name": "Levels", "components": [{"type": "Levels"}], "children": [
    {"name": "L0", "active": false, "components": [{"type": "LevelView", "fields": {
      "StartingPoint": "Levels/L0/Start", "Destinations": "Levels/L0/Destinations", "TotalTime": 300,
      "OneStarDeductionTime": 200, "TwoStarDeductionTime": 100, "EarnedCash": 100,
      "StartingEffects": "Levels/L0/Opening", "EndingEffects": "Levels/L0/Opening"}}],
     "children": [
      {"name": "Start", "position": [0, 0.75, 0]},
      {"name": "Opening", "active": false, "components": [{"type": "StartingEffect", "fields": {"isStartingEffect": true}}]},
      {"name": "Destinations", "children": [
        {"name": "D0", "active": false, "components": [{"type": "DestinationInfo"}]},
        {"name": "D1", "active": false, "components": [{"type": "DestinationInfo"}]}]}]}]},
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
    {"name": "Fade", "components": [{"type": "Animator", "fields": {"parameters": [{"name": "isAgain", "type": "bool"}]}}]},
    {"name": "MusicSlider", "components": [{"type": "Slider"}]},
    {"name": "SoundSlider", "components": [{"type": "Slider"}]}]},
  {"name": "Audio", "children": [)" +
         source("Camera") + ", " + source("Panels") + ", " + source("Levels") + ", " + source("Button") + ", " +
         source("Other1") + ", " + source("Other2") + R"(]},
  {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "fields": {"size": [600, 1, 600]}}]},
  {"name": "Cars", "children": [)" +
         car(0, 0) + ", " + car(1, 6) + R"(]},
  {"name": "ThirdPersonCam", "active": false},
  {"name": "Soldier", "active": false, "children": [
    {"name": "Body", "layer": 11, "position": [0, 1, 0], "components": [
      {"type": "Rigidbody"}, {"type": "CapsuleCollider"}, {"type": "FirstPersonBody"},
      {"type": "FPSRigidBodyWalker", "fields": {"leanObj": "Soldier/Body/Lean"}},
      {"type": "FPSPlayer", "fields": {"PlayerWeaponsComponent": "Soldier/Body/FPSCamera/Weapons"}},
      {"type": "WeaponEffects"}],
     "children": [
      {"name": "Lean", "layer": 20, "position": [0, 0.6, 0], "components": [
        {"type": "SphereCollider", "fields": {"radius": 0.25}}, {"type": "LeanColliderDamage"}]},
      {"name": "FPSCamera", "components": [{"type": "CameraControl", "fields": {"playerObj": "Soldier/Body",
        "weaponObj": "Soldier/Body/FPSCamera/Weapons"}}],
       "children": [{"name": "Weapons", "components": [{"type": "PlayerWeapons"}]}]}]}]},
  {"name": "Enemies", "children": [)" +
         enemy("Jason", "Untagged", 0) + ", " + enemy("Dog", "dog", 0) + ", " + enemy("Clown", "clown", 0) + R"(]},
  {"name": "Deaths", "children": [
    {"name": "Jason", "active": false}, {"name": "Dog", "active": false}, {"name": "Clown", "active": false}]}
]})";
}

// The level loaded with physics, preferences in memory ("SoundVolume" 1), headless audio with
// the game's clips, UI and platform; "Ok" pressed and the controls handed over, the first car
// shown at the start. The enemies are still hidden.
class EnemyLevel : public ::testing::Test {
 protected:
  void SetUp() override {
    log::set_stderr(false);
    LevelSelection::levelSelected = 0;
    LevelSelection::isTimeUp = false;
    VehicleSelection::selectedVehicle = 0;
    WorldOptions o;
    o.seed = 5;
    world = std::make_unique<World>(std::move(o));
    PhysicsWorld::install(*world);
    auto& prefs = static_cast<Preferences&>(world->add_service(Preferences::open(":memory:")));
    prefs.set_float(keys::kSoundVolume, 1);
    world->add_service(std::make_unique<AudioSystem>(*world));
    ui = &UiSystem::of(*world);
    world->add_service(std::make_unique<Platform>());
    auto r = SceneLoader(*world).load_text(enemy_level_json(), "enemy_level.json");
    ASSERT_TRUE(r.ok()) << r.problems[0].to_string();
    world->adopt(std::move(r.roots));
    gc = comp<GeneralController>("Hub/Controller");
    gm = comp<GeneralModel>("Hub/Model");
    sm = comp<SoundModel>("Hub/Model");
    change = comp<PlayerChange>("Hub/Controller");
    world->step();
    ASSERT_TRUE(ui->press(*comp<Button>("Panels/P7/Ok")));
    call(gc, [&] {
      gc->ActivateVehicle();
      gc->activatingPanels(GeneralController::kControlsPanel);
    });
    run(2.5);  // past the soldier's first two seconds
  }

  GameObject* obj(const std::string& path) const { return world->find_path(path, true); }
  template <class T>
  T* comp(const std::string& path) const {
    GameObject* o = obj(path);
    return o ? o->get_component<T>() : nullptr;
  }
  void run(double seconds) { world->run_seconds(seconds); }
  template <class F>
  void call(Component* c, F&& f) {
    world->guarded(c, "test", std::forward<F>(f));
  }
  // Lets one enemy loose at `pos`, looking along +z.
  GameObject& let_loose(const std::string& name, Vec3 pos) {
    GameObject& e = *obj("Enemies/" + name);
    e.transform().set_position_and_rotation(pos, Quat::identity());
    e.set_active(true);
    return e;
  }
  // Out of the car, on foot where it stood.
  void get_out() {
    call(change, [&] { change->ChangePlayer(); });
    run(1.5);  // the soldier's body is released after a second and lands
  }
  bool lost() const { return gm->isGameOver; }
  std::string level_sound() const { return sm->LevelsSource->clip().name(); }

  std::unique_ptr<World> world;
  UiSystem* ui = nullptr;
  GeneralController* gc = nullptr;
  GeneralModel* gm = nullptr;
  SoundModel* sm = nullptr;
  PlayerChange* change = nullptr;
};

}  // namespace nr::game::test
