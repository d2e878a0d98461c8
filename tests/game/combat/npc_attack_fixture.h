// An enemy with its attack, AI, audio source and muzzle flash, facing a player capsule 20 units
// away, in a world with physics, preferences in memory and headless audio whose output is kept.
// There is no hub: shots damage, but nothing ends. The AI is kept blind so that only the test
// fires.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/headless_audio_device.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/preferences.h"
#include "engine/render/renderer.h"
#include "game/combat/npc_attack.h"
#include "game/core/game_controller.h"
#include "game/core/pref_keys.h"
#include "kits/fps/ai.h"
#include "kits/fps/camera_control.h"
#include "kits/fps/fps_player.h"
#include "kits/fps/fps_rigid_body_walker.h"
#include "kits/fps/weapon_effects.h"

namespace nr::game::test {

class EnemyShots : public ::testing::Test {
 protected:
  static constexpr float kClipLevel = 0.5f;

  void SetUp() override {
    log::set_stderr(false);
    WorldOptions o;
    o.seed = 11;
    world = std::make_unique<World>(std::move(o));
    PhysicsWorld::install(*world);
    prefs = static_cast<Preferences*>(&world->add_service(Preferences::open(":memory:")));
    prefs->set_float(keys::kSoundVolume, 1);
    AudioSystemOptions ao;
    ao.preload = false;
    audio = static_cast<AudioSystem*>(&world->add_service(std::make_unique<AudioSystem>(*world, std::move(ao))));
    audio->device_as<HeadlessAudioDevice>()->set_sink(
        [this](const float* s, size_t frames) { heard.insert(heard.end(), s, s + 2 * frames); });
    // A report 0.05 s long at half level: shots four frames apart never overlap.
    audio->library().add(AudioClip::make("shot", 1, 44100, std::vector<float>(2205, kClipLevel)));

    player = &object("Player", {0, 1, 20}, 11);
    player->add_component<CapsuleCollider>();
    fps = &player->add_component<FPSPlayer>();
    walker = &player->add_component<FPSRigidBodyWalker>();
    effects = &player->add_component<WeaponEffects>();
    GameObject& cam = object("FPSCamera", {});
    cam.add_component<CameraControl>().playerObj = player;
    object("GameController", {}).add_component<GameController>().fpsCamera = &cam;

    enemy = &world->create_object("Enemy");
    enemy->set_active(false);
    enemy->set_layer(13);
    enemy->add_component<CapsuleCollider>().set_center({0, 1, 0});
    source = &enemy->add_component<AudioSource>();
    source->set_play_on_awake(false);
    source->set_volume(0.8f);
    ai = &enemy->add_component<AI>();
    ai->sight_range = 0;  // blind: only the test fires
    ai->set_chase_target(player);
    ai->lastVisibleTargetPosition = player->transform().position();
    GameObject& flash = world->create_object("Flash", enemy);
    flash.transform().set_local_position({0.3f, 1.4f, 0.5f});
    muzzle = &flash.add_component<Renderer>();
    muzzle->set_enabled(false);
    npc = &enemy->add_component<NPCAttack>();
    npc->WeaponEffectsComponent = effects;
    npc->muzzleFlash = muzzle;
    npc->firesnd = ClipRef("shot");
    enemy->set_active(true);
    world->step();
  }

  // The world goes first: its audio device feeds `heard` until it is gone.
  void TearDown() override { world.reset(); }

  GameObject& object(const std::string& name, Vec3 pos, int layer = 0) {
    GameObject& o = world->create_object(name);
    o.set_layer(layer);
    o.transform().set_position(pos);
    return o;
  }
  GameObject& wall(Vec3 centre, Vec3 size, int layer = 0) {
    GameObject& o = object("Wall", centre, layer);
    o.add_component<BoxCollider>().set_size(size);
    return o;
  }
  // Where the AI last saw its target, and the shot that goes there.
  void shoot_at(Vec3 seen) {
    ai->lastVisibleTargetPosition = seen;
    world->guarded(npc, "test", [&] { npc->FireOneShot(); });
  }
  uint64_t shots() const { return effects->tracers_shown(); }
  // The loudest sample heard from `from` (a sample count of the audio clock) on.
  float loudest_since(size_t from) const {
    float m = 0;
    for (size_t i = 2 * from; i < heard.size(); ++i) m = std::max(m, std::fabs(heard[i]));
    return m;
  }
  size_t now_sample() const { return heard.size() / 2; }

  std::unique_ptr<World> world;
  Preferences* prefs = nullptr;
  AudioSystem* audio = nullptr;
  std::vector<float> heard;
  GameObject* player = nullptr;
  FPSPlayer* fps = nullptr;
  FPSRigidBodyWalker* walker = nullptr;
  WeaponEffects* effects = nullptr;
  GameObject* enemy = nullptr;
  AudioSource* source = nullptr;
  AI* ai = nullptr;
  Renderer* muzzle = nullptr;
  NPCAttack* npc = nullptr;
};

}  // namespace nr::game::test
