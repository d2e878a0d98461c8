// The player's controls reach the vehicle and the walking body through the input state.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "kits/vehicle/player_vehicle_input.h"
#include "kits/vehicle/vehicle_controller.h"

namespace nr::test {
namespace {

TEST(PlayerVehicleInput, ControlsDriveTheVehicleAndLetGoWhenDisabled) {
  World world;
  Input& in = static_cast<Input&>(world.add_service(std::make_unique<Input>()));
  PhysicsWorld::install(world);
  GameObject& car = world.create_object("Car");
  auto& v = car.add_component<VehicleController>();
  auto& p = car.add_component<PlayerVehicleInput>();
  world.step();
  in.set_control("Throttle", 1);
  in.set_control("Steer", -0.5f);
  world.run_frames(2);
  EXPECT_FLOAT_EQ(v.input.throttle, 1);
  EXPECT_FLOAT_EQ(v.input.steering, -0.5f);
  EXPECT_FLOAT_EQ(v.input.brake, 0);
  in.set_control("Throttle", -1);  // a full backward stick is no negative gas
  in.set_control("Brake", 1);
  world.run_frames(2);
  EXPECT_FLOAT_EQ(v.input.throttle, 0);
  EXPECT_FLOAT_EQ(v.input.brake, 1);
  p.set_enabled(false);
  EXPECT_FLOAT_EQ(v.input.brake, 0) << "a vehicle the player has left coasts";
  EXPECT_FLOAT_EQ(v.input.steering, 0);
}

}  // namespace
}  // namespace nr::test
