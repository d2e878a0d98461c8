// A world with physics and small builders for the objects physics tests place.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/scene_loader.h"

namespace nr::test {

inline WorldOptions data_options(const std::string& sub = "") {
  WorldOptions o;
  o.data_dir = std::string(NR_TEST_DATA_DIR) + (sub.empty() ? "" : "/" + sub);
  o.seed = 1;
  return o;
}

class PhysicsTest : public ::testing::Test {
 protected:
  explicit PhysicsTest(const std::string& data = "")
      : world(data_options(data)), physics(PhysicsWorld::install(world)) {}

  GameObject& object(const std::string& name, Vec3 pos, GameObject* parent = nullptr, int layer = 0) {
    GameObject& o = world.create_object(name, parent);
    o.set_layer(layer);
    if (parent)
      o.transform().set_local_position(pos);
    else
      o.transform().set_position(pos);
    return o;
  }
  BoxCollider& box(const std::string& name, Vec3 pos, Vec3 size, GameObject* parent = nullptr, int layer = 0) {
    GameObject& o = object(name, pos, parent, layer);
    auto& b = o.add_component<BoxCollider>();
    b.set_size(size);
    return b;
  }
  SphereCollider& sphere(const std::string& name, Vec3 pos, float radius, GameObject* parent = nullptr, int layer = 0) {
    GameObject& o = object(name, pos, parent, layer);
    auto& s = o.add_component<SphereCollider>();
    s.set_radius(radius);
    return s;
  }
  // A dynamic ball of mass 1 and radius 0.5.
  Rigidbody& ball(const std::string& name, Vec3 pos, int layer = 0) {
    SphereCollider& s = sphere(name, pos, 0.5f, nullptr, layer);
    return s.object().add_component<Rigidbody>();
  }
  GameObject& ground(float size = 200) { return box("Ground", {0, -0.5f, 0}, {size, 1, size}).object(); }

  // Runs frames until `n` more physics steps have run (a 60 fps frame holds 0, 1 or 2 of them).
  void run_steps(int n) {
    uint64_t target = physics.steps() + uint64_t(n);
    while (physics.steps() < target) world.step();
  }

  // Loads scene data into the world; returns the problems, one line each.
  std::vector<std::string> load(const std::string& json) {
    auto r = SceneLoader(world).load_text(json, "test.json");
    std::vector<std::string> out;
    for (auto& p : r.problems) out.push_back(p.to_string());
    if (r.ok()) world.adopt(std::move(r.roots));
    return out;
  }

  World world;
  PhysicsWorld& physics;
};

}  // namespace nr::test
