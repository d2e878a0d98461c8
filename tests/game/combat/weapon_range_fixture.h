// The weapon range (data/scenes/WeaponRange.json): the soldier with his six weapons, walking
// controls and the kit, loaded with physics, input with the desktop bindings, preferences in
// memory ("SoundVolume" 1), headless audio and the UI. The tests press the player's keys.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/preferences.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/ui_system.h"
#include "game/combat/weapon_behavior.h"
#include "game/core/pref_keys.h"
#include "kits/fps/ammo_text.h"
#include "kits/fps/fps_player.h"
#include "kits/fps/fps_rigid_body_walker.h"
#include "kits/fps/input_control.h"
#include "kits/fps/ironsights.h"
#include "kits/fps/player_weapons.h"

namespace nr::game::test {

class WeaponRange : public ::testing::Test {
 protected:
  static constexpr const char* kWeapons = "Soldier/Body/FPSCamera/Shake/Weapons";
  static constexpr const char* kNames[6] = {"Rifle", "Pistol", "Shotgun", "RocketLauncher", "Grenade", "Knife"};

  void SetUp() override {
    log::set_stderr(false);
    WorldOptions o;
    o.seed = 3;
    world = std::make_unique<World>(std::move(o));
    PhysicsWorld::install(*world);
    auto& prefs = static_cast<Preferences&>(world->add_service(Preferences::open(":memory:")));
    prefs.set_float(keys::kSoundVolume, 1);
    world->add_service(std::make_unique<AudioSystem>(*world));
    auto in = std::make_unique<Input>();
    in->bind_defaults();
    input = static_cast<Input*>(&world->add_service(std::move(in)));
    UiSystem::of(*world);
    auto r = SceneLoader(*world).load_file(world->data_dir() + "/scenes/" + scene() + ".json");
    ASSERT_TRUE(r.ok()) << r.problems[0].to_string();
    world->adopt(std::move(r.roots));
    inv = comp<PlayerWeapons>(kWeapons);
    player = comp<FPSPlayer>("Soldier/Body");
    walker = comp<FPSRigidBodyWalker>("Soldier/Body");
    sights = comp<Ironsights>("Soldier/Body");
    ASSERT_TRUE(inv && player && walker && sights);
  }

  // The scene played: the range, or another scene with the same soldier.
  virtual std::string scene() const { return "WeaponRange"; }
  GameObject* obj(const std::string& path) const { return world->find_path(path, true); }
  template <class T>
  T* comp(const std::string& path) const {
    GameObject* o = obj(path);
    return o ? o->get_component<T>() : nullptr;
  }
  WeaponBehavior& weapon(int slot) const {
    return *comp<WeaponBehavior>(std::string(kWeapons) + "/" + kNames[slot]);
  }
  AmmoText& counter() const { return *comp<AmmoText>("Soldier/WeaponHud/Ammo"); }
  void run(double seconds) { world->run_seconds(seconds); }
  void frames(int n) { world->run_frames(n); }
  // A key tapped: down for one frame, then up.
  void tap(const std::string& key) {
    input->press_key(key);
    world->step();
    input->release_key(key);
    world->step();
  }
  float now() const { return float(world->time().time); }

  std::unique_ptr<World> world;
  Input* input = nullptr;
  PlayerWeapons* inv = nullptr;
  FPSPlayer* player = nullptr;
  FPSRigidBodyWalker* walker = nullptr;
  Ironsights* sights = nullptr;
};

}  // namespace nr::game::test
