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
#include "tests/support/hub_level.h"
#include "tests/support/hub_scene.h"

namespace nr::game::test {

inline std::string enemy_level_json() {
  using namespace hub_scene;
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

  return scene({
      hub({.cars = 2,
           .player_change_fields = on_foot_fields("DrivingControls"),
           .children = R"({"name": "GC", "components": [{"type": "GameController", "fields": {"fpsCamera": "Soldier/Body/FPSCamera"}}]})"}),
      levels(level_view(0, R"("TotalTime": 300,
      "OneStarDeductionTime": 200, "TwoStarDeductionTime": 100, "EarnedCash": 100,
      "StartingEffects": "Levels/L0/Opening", "EndingEffects": "Levels/L0/Opening")",
                        R"({"name": "Start", "position": [0, 0.75, 0]},
      {"name": "Opening", "active": false, "components": [{"type": "StartingEffect", "fields": {"isStartingEffect": true}}]},
      {"name": "Destinations", "children": [
        {"name": "D0", "active": false, "components": [{"type": "DestinationInfo"}]},
        {"name": "D1", "active": false, "components": [{"type": "DestinationInfo"}]}]})")),
      panels([](int i) { return i == 0 ? timer_children(false) : i == 7 ? ok_button() : ""; }),
      group("UI", join({ui_records(), R"({"name": "Skip", "active": false})", on_foot_ui("DrivingControls"), fade(),
                        sliders()})),
      audio(),
      R"({"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "fields": {"size": [600, 1, 600]}}]})",
      group("Cars", join({car(0, 0), car(1, 6)})),
      R"({"name": "ThirdPersonCam", "active": false})",
      R"({"name": "Soldier", "active": false, "children": [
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
       "children": [{"name": "Weapons", "components": [{"type": "PlayerWeapons"}]}]}]}]})",
      group("Enemies", join({enemy("Jason", "Untagged", 0), enemy("Dog", "dog", 0), enemy("Clown", "clown", 0)})),
      deaths(),
  });
}

// The level loaded with physics, preferences in memory ("SoundVolume" 1), headless audio with
// the game's clips, UI and platform; "Ok" pressed and the controls handed over, the first car
// shown at the start. The enemies are still hidden.
class EnemyLevel : public hub_scene::HubLevelTest {
 protected:
  void SetUp() override {
    HubLevelTest::SetUp();
    WorldOptions o;
    o.seed = 5;
    world = std::make_unique<World>(std::move(o));
    PhysicsWorld::install(*world);
    auto& prefs = static_cast<Preferences&>(world->add_service(Preferences::open(":memory:")));
    prefs.set_float(keys::kSoundVolume, 1);
    world->add_service(std::make_unique<AudioSystem>(*world));
    ui = &UiSystem::of(*world);
    world->add_service(std::make_unique<Platform>());
    ASSERT_NO_FATAL_FAILURE(adopt_scene(enemy_level_json(), "enemy_level.json"));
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

  GeneralController* gc = nullptr;
  GeneralModel* gm = nullptr;
  SoundModel* sm = nullptr;
  PlayerChange* change = nullptr;
};

}  // namespace nr::game::test
