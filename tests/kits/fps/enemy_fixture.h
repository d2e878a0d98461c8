// Shared by the enemy kit tests: a world with physics, and builders for an enemy, a player
// capsule, walls and trigger volumes. The enemy's attack is a probe that counts the AI's calls.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "kits/fps/ai.h"
#include "kits/fps/enemy_attack.h"

namespace nr::test {

// Stands in for the game's attack: counts the bursts the AI asks for and where it aimed.
class AttackProbe : public Component, public EnemyAttack {
  NR_COMPONENT(AttackProbe, Component)
 public:
  int fired = 0;
  std::vector<Vec3> aimed_at;
  void Fire() override {
    ++fired;
    aimed_at.push_back(get_component<AI>()->lastVisibleTargetPosition);
  }
};

class EnemyWorld : public ::testing::Test {
 protected:
  EnemyWorld() : world(options()), physics(PhysicsWorld::install(world)) { log::set_stderr(false); }

  static WorldOptions options() {
    WorldOptions o;
    o.seed = 7;
    return o;
  }

  GameObject& object(const std::string& name, Vec3 pos, int layer = 0, GameObject* parent = nullptr) {
    GameObject& o = world.create_object(name, parent);
    o.set_layer(layer);
    o.transform().set_position(pos);
    return o;
  }
  // An enemy on layer 13 looking along +z, with a capsule of its own (which must not block its
  // own sight or shots) and the attack probe.
  AI& enemy(Vec3 pos, float yaw = 0) {
    GameObject& o = object("Enemy", pos, 13);
    o.transform().set_rotation(Quat::euler(0, yaw, 0));
    auto& cap = o.add_component<CapsuleCollider>();
    cap.set_center({0, 1, 0});
    AI& ai = o.add_component<AI>();
    probe = &o.add_component<AttackProbe>();
    return ai;
  }
  // The player: a capsule on layer 11 with its placement at the capsule's centre.
  GameObject& player(Vec3 pos) {
    GameObject& o = object("Player", pos, 11);
    o.add_component<CapsuleCollider>();
    return o;
  }
  GameObject& wall(Vec3 centre, Vec3 size, bool trigger = false) {
    GameObject& o = object(trigger ? "Volume" : "Wall", centre);
    auto& b = o.add_component<BoxCollider>();
    b.set_size(size);
    b.set_is_trigger(trigger);
    return o;
  }
  void run(double seconds) { world.run_seconds(seconds); }

  World world;
  PhysicsWorld& physics;
  AttackProbe* probe = nullptr;
};

}  // namespace nr::test
