// The chase camera on the real scene: a car backed up against the bank on Main Street keeps its
// camera in front of the wall (the view never turns into the bank's inside), and a car reversing
// down the street keeps the camera behind its nose.
#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "gameplay_fixture.h"
#include "kits/vehiclecam/vehicle_camera.h"

namespace nr::game::test {
namespace {

class ChaseCamera : public GameplayScene {
 protected:
  // Level 0 with the car in play, the pilot's hands off it.
  GameObject& car_in_play() {
    LevelSelection::levelSelected = 0;
    EXPECT_TRUE(world.scenes().load_now("GamePlay"));
    pilot = std::make_unique<Autopilot>(world, pilot_out());
    EXPECT_EQ(pilot->play_destinations(1, 120), AutoplayResult::Outcome::playing) << pilot_log.str();
    pilot->release();
    return *general()->player[size_t(general()->selected_player)];
  }
  // Puts the car at `at`, nose along `yaw` degrees, at rest.
  void place(GameObject& car, Vec3 at, float yaw) {
    car.transform().set_position_and_rotation(at, Quat::euler(0, yaw, 0));
    if (auto* body = car.get_component<Rigidbody>()) {
      body->set_velocity({});
      body->set_angular_velocity({});
    }
  }
  Vec3 camera() { return world.main_camera()->transform().position(); }
  std::unique_ptr<Autopilot> pilot;
};

TEST_F(ChaseCamera, ACarBackedUpToTheBankKeepsItsCameraOutOfTheBank) {
  GameObject& car = car_in_play();
  ASSERT_NE(world.main_camera()->get_component<VehicleCamera>(), nullptr);
  // The bank fills x 109..131, z 19..33; the car faces the street 4 units in front of it, so
  // the camera's place 8 behind the car lies inside the building.
  place(car, {120, 1, 15}, 180);
  world.run_seconds(1.0);
  const Vec3 c = camera();
  EXPECT_LT(c.z, 19.0f) << "in front of the bank's wall, not inside it";
  EXPECT_GT(c.z, car.transform().position().z) << "still behind the car";
  EXPECT_NEAR(c.x, car.transform().position().x, 0.5f);
}

TEST_F(ChaseCamera, ReversingDownTheStreetDoesNotSwingTheCameraRound) {
  GameObject& car = car_in_play();
  place(car, {0, 1, -2}, 90);  // on Main Street, nose east
  world.run_seconds(0.5);
  input->set_control("Brake", 1);  // held at a standstill: reverse
  world.run_seconds(3.0);
  input->set_control("Brake", 0);
  const Vec3 p = car.transform().position();
  ASSERT_LT(p.x, -3.0f) << "the car reversed west";
  EXPECT_LT(camera().x, p.x - 4.0f) << "the camera stays behind the nose (west of the car), not in front of it";
}

}  // namespace
}  // namespace nr::game::test
