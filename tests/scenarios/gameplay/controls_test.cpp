// The in-play control sets on the real scene: the named controls reach the car in use and the
// soldier only while their controls are on screen, a finger dragged over the screen turns the
// soldier, and the session scripts' pilot step rejects what it cannot read.
#include <cmath>

#include "engine/core/world.h"
#include "game/player/player_change.h"
#include "gameplay_fixture.h"
#include "kits/fps/first_person_body.h"
#include "kits/vehicle/vehicle_controller.h"

namespace nr::game::test {
namespace {

class Controls : public GameplayScene {
 protected:
  // Plays `level` until `destinations` destinations are reached, then lets go of everything.
  void play_to(int level, int destinations) {
    LevelSelection::levelSelected = level;
    ASSERT_TRUE(world.scenes().load_now("GamePlay"));
    pilot = std::make_unique<Autopilot>(world, pilot_out());
    ASSERT_EQ(pilot->play_destinations(destinations, 120), AutoplayResult::Outcome::playing) << pilot_log.str();
    pilot->release();
    world.run_seconds(1.5);  // the soldier's first second is held still
  }
  static float heading_of(const GameObject& o) {
    const Vec3 f = o.transform().forward();
    return std::atan2(f.x, f.z) * 57.2957795f;
  }
  std::unique_ptr<Autopilot> pilot;
};

TEST_F(Controls, TheNamedControlsDriveTheCarInUse) {
  VehicleSelection::selectedVehicle = 2;
  LevelSelection::levelSelected = 0;
  ASSERT_TRUE(world.scenes().load_now("GamePlay"));
  world.step();
  ASSERT_TRUE(run_script("ok_and_controls.session"));
  auto* car = general()->player[2]->get_component<VehicleController>();
  ASSERT_TRUE(car && car->object().active_in_hierarchy());
  input->set_control("Throttle", 1);
  input->set_control("Steer", -0.5f);
  world.run_seconds(1.0);
  EXPECT_FLOAT_EQ(car->input.throttle, 1);
  EXPECT_FLOAT_EQ(car->input.steering, -0.5f);
  EXPECT_GT(car->forward_speed(), 1.0f);
  EXPECT_EQ(general()->player[0]->get_component<VehicleController>()->input.throttle, 0) << "only the car in use";
}

TEST_F(Controls, TheSoldierWalksTurnsWithLookAndWithADragAndStopsWhenTheControlsGo) {
  play_to(1, 1);  // out of the car at the motel
  auto* body = world.find_object_of_type<FirstPersonBody>();
  ASSERT_NE(body, nullptr);
  GameObject& man = body->object();
  const float start = heading_of(man);
  input->set_control("LookX", 1);
  world.run_seconds(0.5);
  input->set_control("LookX", 0);
  world.step();
  EXPECT_NEAR(std::remainder(heading_of(man) - start, 360.0f), 75.0f, 6.0f) << "150 degrees a second";

  // A drag of 100 pixels to the left turns him back 20 degrees.
  const float before = heading_of(man);
  input->move_pointer(600, 400);
  input->press_pointer();
  world.step();
  input->move_pointer(500, 400);
  world.step();
  input->release_pointer();
  world.step();
  EXPECT_NEAR(std::remainder(heading_of(man) - before, 360.0f), -20.0f, 1.0f);

  input->set_control("MoveY", 1);
  world.run_seconds(0.2);
  EXPECT_FLOAT_EQ(body->inputY, 1);
  ASSERT_TRUE(run_script("pause_press.session"));
  EXPECT_EQ(body->inputY, 0) << "the controls are off screen";
  ASSERT_TRUE(run_script("resume_press.session"));
}

TEST_F(Controls, ThePilotStepRejectsWhatItCannotRead) {
  std::stringstream out;
  SessionRunner runner(world, out);
  add_autoplay_session_commands(runner);
  EXPECT_FALSE(runner.run_text("pilot soon\npilot 10 -1\n"));
  ASSERT_EQ(runner.failures().size(), 2u);
  EXPECT_NE(runner.failures()[0].find("must be numbers"), std::string::npos) << runner.failures()[0];
}

}  // namespace
}  // namespace nr::game::test
