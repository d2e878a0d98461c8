// The player's move, look and run controls reach the walking body through the input state.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "kits/fps/first_person_body.h"
#include "kits/fps/player_walk_input.h"

namespace nr::test {
namespace {

// Feeds named controls into the Input service and checks that PlayerWalkInput passes them to the
// FirstPersonBody on the same object, turns that object by LookX, and clears the body's input once
// it is disabled.
TEST(PlayerWalkInput, ControlsMoveTurnAndLetGo) {
  World world;
  Input& in = static_cast<Input&>(world.add_service(std::make_unique<Input>()));
  PhysicsWorld::install(world);
  GameObject& soldier = world.create_object("Soldier");
  // Kept inactive until every component is attached, so none of them runs before its neighbours
  // are there.
  soldier.set_active(false);
  soldier.add_component<CapsuleCollider>();
  soldier.add_component<Rigidbody>();
  auto& body = soldier.add_component<FirstPersonBody>();
  auto& walk = soldier.add_component<PlayerWalkInput>();
  soldier.set_active(true);
  world.step();
  in.set_control("MoveY", 1);
  in.set_control("MoveX", -1);
  in.set_control("Run", 1);
  in.set_control("LookX", 1);
  float yaw0 = soldier.transform().euler_angles().y;
  world.run_seconds(0.5);
  EXPECT_FLOAT_EQ(body.inputY, 1);
  EXPECT_FLOAT_EQ(body.inputX, -1);
  EXPECT_TRUE(body.run_input);
  EXPECT_NEAR(soldier.transform().euler_angles().y - yaw0, 60, 3) << "half a second at 120 degrees a second";
  // No world step runs between this call and the checks below, so the body has to be let go inside
  // set_enabled itself and not on a later frame.
  walk.set_enabled(false);
  EXPECT_EQ(body.inputY, 0);
  EXPECT_FALSE(body.run_input);
}

}  // namespace
}  // namespace nr::test
