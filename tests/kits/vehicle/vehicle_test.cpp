// The drivable vehicle on flat and sloped ground: straight runs, stopping, holding on a slope,
// the speed limit, reverse and steering, and the input the steering schemes give.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_loader.h"
#include "kits/vehicle/vehicle_controller.h"

namespace nr::test {
namespace {

// Puts a car on a flat or tilted slab, sets its VehicleInput, runs simulated time and compares
// position, speed and heading with bounds that leave room for the physics to vary. Cars start a
// little above the ground, so the tests let them settle on their springs before giving gas or
// noting where they are parked. Input stays as set until it is changed, which is why release comes
// between one pedal and the next. One test builds its car from scene data instead, and the last
// one checks VehicleInput alone, without a world.
class Driving : public ::testing::Test {
 protected:
  Driving() : world(options()), physics(PhysicsWorld::install(world)) {}
  static WorldOptions options() {
    WorldOptions o;
    o.seed = 1;
    return o;
  }
  // A ground slab whose top surface passes through the origin, tilted `pitch` degrees about x
  // (rising toward +z for a negative pitch).
  void ground(float pitch = 0) {
    GameObject& g = world.create_object("Ground");
    g.transform().set_rotation(Quat::euler(pitch, 0, 0));
    // The position is the slab's centre and the slab is 1 thick, so half a unit down its own up
    // axis brings the top to the origin. The rotation must be set first, because up() depends on
    // it.
    g.transform().set_position(g.transform().up() * -0.5f);
    g.add_component<BoxCollider>().set_size({400, 1, 400});
  }
  VehicleController& car(Vec3 at, float yaw = 0, Quat tilt = {}) {
    GameObject& c = world.create_object("Car");
    c.set_layer(10);
    // The yaw is applied first and the tilt after it, so the car turns about its own up axis and
    // then leans with the slope. It stands flush with the ground whatever its heading.
    c.transform().set_rotation(tilt * Quat::euler(0, yaw, 0));
    c.transform().set_position(at);
    c.add_component<Rigidbody>().set_mass(1200);
    c.add_component<BoxCollider>().set_size({1.8f, 0.6f, 4});
    GameObject& cabin = world.create_object("Cabin", &c);
    // The hull's top is at 0.3 and the cabin's box reaches from 0.55 - 0.25 = 0.3 up to 0.8, so
    // the two meet without a gap.
    cabin.transform().set_local_position({0, 0.55f, -0.3f});
    cabin.add_component<BoxCollider>().set_size({1.6f, 0.5f, 2});
    // No wheels are listed here, so the controller uses its own default set; the first test counts
    // four of them on the ground.
    return c.add_component<VehicleController>();
  }
  // The cosine of the car's lean: 1 when level, 0 on its side, negative when rolled over. A bound
  // of 0.99 allows about 8 degrees and 0.95 about 18.
  float upright(const VehicleController& v) const { return dot(v.object().transform().up(), Vec3::up()); }

  World world;
  PhysicsWorld& physics;
};

TEST_F(Driving, DrivesAStraightLineThenStopsAndStaysStopped) {
  ground();
  VehicleController& v = car({0, 1.2f, 0});
  world.run_seconds(1.5);
  Transform& t = v.object().transform();
  EXPECT_EQ(v.grounded_wheels(), 4);
  EXPECT_NEAR(v.speed_kmh(), 0, 0.5f);
  Vec3 start = t.position();
  EXPECT_GT(start.y, 0.5f) << "the springs hold the body off the ground";
  EXPECT_LT(start.y, 1.0f);

  v.input.set_throttle(1);
  world.run_seconds(4);
  Vec3 moved = t.position() - start;
  // Steady 6 m/s² for 4 s would give 48 m and 24 m/s, about 86 km/h, so the bounds of 35 m and 70
  // km/h leave room for a softer start.
  EXPECT_GT(moved.z, 35) << "about 6 m/s² for 4 s";
  EXPECT_LT(std::fabs(moved.x), 0.3f);
  EXPECT_GT(v.speed_kmh(), 70);
  EXPECT_GT(dot(t.forward(), Vec3::forward()), 0.999f);
  EXPECT_GT(upright(v), 0.99f);

  v.input.release();
  v.input.set_brake(1);
  float braking_from = t.position().z;
  // The 600 steps are a cap, so a car that never stops fails the next check instead of hanging the
  // test. The loop ends at 0.3 m/s and not at zero because a brake held on a standing car starts
  // it in reverse.
  for (int i = 0; i < 600 && v.forward_speed() > 0.3f; ++i) world.step();
  EXPECT_LT(v.forward_speed(), 0.3f);
  // The formula gives 576 / 24 = 24 m, and the bound adds 11 m to that.
  EXPECT_LT(t.position().z - braking_from, 35) << "(24 m/s)² / (2 x 12 m/s²) and a little";
  v.input.release();
  world.run_seconds(0.5);
  Vec3 parked = t.position();
  world.run_seconds(2);
  EXPECT_LT(distance(t.position(), parked), 0.05f);
  EXPECT_LT(std::fabs(t.position().x), 0.3f);
}

TEST_F(Driving, TheSpeedLimitHolds) {
  ground();
  VehicleController& v = car({0, 1.2f, 0});
  v.set_max_speed_kmh(50);
  world.run_seconds(1);
  v.input.set_throttle(1);
  world.run_seconds(8);
  // At about 6 m/s² the car would pass 50 km/h within some three seconds, so by 8 s it is the
  // limit that holds it. The lower bound catches a limiter that cuts in too early.
  EXPECT_LE(v.speed_kmh(), 51);
  EXPECT_GE(v.speed_kmh(), 45);
}

TEST_F(Driving, ReversesOnceStoppedAndTurnsTowardTheSteering) {
  ground();
  VehicleController& v = car({0, 1.2f, 0});
  world.run_seconds(1);
  // The car is standing, so the brake acts as reverse gas, and speed_kmh turns negative when it
  // rolls backward.
  v.input.set_brake(1);
  world.run_seconds(4);
  EXPECT_LT(v.speed_kmh(), -20);
  EXPECT_GE(v.speed_kmh(), -31);
  v.input.release();
  v.input.set_throttle(1);  // gas while rolling back brakes first
  // Long enough to stop the backward roll and gather forward speed, which the steering check
  // needs: a car still reversing would swing its nose the other way.
  world.run_seconds(6);
  v.input.set_steering(1);
  world.run_seconds(1.5);
  Vec3 f = v.object().transform().forward();
  EXPECT_GT(f.x, 0.3f) << "steering right turns the nose toward +x";
  EXPECT_GT(upright(v), 0.97f);
}

TEST_F(Driving, HoldsOnASlopeAndClimbsIt) {
  ground(-10);  // rises toward +z
  Quat tilt = Quat::euler(-10, 0, 0);
  // The start is 1.2 m along the slope's normal, not straight up, so the car drops onto its
  // springs as it does on flat ground.
  VehicleController& v = car(tilt * Vec3{0, 1.2f, 0}, 0, tilt);
  world.run_seconds(2);
  Transform& t = v.object().transform();
  Vec3 parked = t.position();
  world.run_seconds(3);
  // No brake has been set, so the controller itself has to hold the car against the slope.
  EXPECT_LT(distance(t.position(), parked), 0.05f) << "it neither rolls down nor slides";
  v.input.set_throttle(1);
  world.run_seconds(3);
  EXPECT_GT(t.position().z - parked.z, 10);
  // Ten metres forward on a 10 degree slope is a rise of about 1.76 m, so 1.5 m shows that it
  // really climbed with the ground.
  EXPECT_GT(t.position().y, parked.y + 1.5f);
  EXPECT_GT(dot(t.up(), tilt * Vec3::up()), 0.99f);
}

TEST_F(Driving, ParkedAcrossASlopeItDoesNotSlideSideways) {
  ground(-12);
  Quat tilt = Quat::euler(-12, 0, 0);
  // A yaw of 90 points the nose along the slope's level direction, so gravity pulls at the side of
  // the tyres, where neither brakes nor engine can hold the car.
  VehicleController& v = car(tilt * Vec3{0, 1.2f, 0}, 90, tilt);
  world.run_seconds(2);
  Vec3 parked = v.object().transform().position();
  world.run_seconds(3);
  EXPECT_LT(distance(v.object().transform().position(), parked), 0.05f);
  // Standing flush on 12 degrees already gives cos 12 = 0.978, so the bound leaves only a few
  // degrees for the springs to lean downhill.
  EXPECT_GT(upright(v), 0.95f);
}

TEST_F(Driving, TheHandBrakeSlowsTheCar) {
  ground();
  VehicleController& v = car({0, 1.2f, 0});
  world.run_seconds(1);
  v.input.set_throttle(1);
  world.run_seconds(3);
  float fast = v.speed_kmh();
  // This must come before the hand brake is set, because release clears hand_brake too.
  v.input.release();
  v.input.hand_brake = true;
  world.run_seconds(1.5);
  // Losing 25 km/h in 1.5 s takes about 4.6 m/s² on average.
  EXPECT_LT(v.speed_kmh(), fast - 25);
  EXPECT_GT(upright(v), 0.98f);
}

TEST_F(Driving, SceneDataGivesWheelsAndDrive) {
  ground();
  auto r = SceneLoader(world).load_text(R"({"objects": [{"name": "Jeep", "position": [0, 1.2, 0], "components": [
      {"type": "Rigidbody", "fields": {"mass": 900}},
      {"type": "BoxCollider", "fields": {"size": [1.6, 0.6, 3.4]}},
      {"type": "VehicleController", "fields": {"max_speed_kmh": 40, "drive": "all", "wheels": [
        {"position": [-0.8, -0.2, 1.2], "steer": true, "drive": true},
        {"position": [0.8, -0.2, 1.2], "steer": true, "drive": true},
        {"position": [-0.8, -0.2, -1.2], "drive": true, "hand_brake": true, "radius": 0.4},
        {"position": [0.8, -0.2, -1.2], "drive": true, "hand_brake": true, "radius": 0.4}]}}]}]})",
                                        "jeep.json");
  ASSERT_TRUE(r.ok()) << r.problems[0].to_string();
  // The loaded objects are handed over to the world here, after the problems have been checked,
  // and find looks for the Jeep only then.
  world.adopt(std::move(r.roots));
  auto* v = world.find("Jeep")->get_component<VehicleController>();
  ASSERT_EQ(v->wheel_states().size(), 4u);
  // Wheel states keep the order of the scene data, so index 2 is the first rear wheel, one of the
  // two that set a radius.
  EXPECT_FLOAT_EQ(v->wheel_states()[2].radius, 0.4f);
  world.run_seconds(1);
  v->set_throttle(1);
  world.run_seconds(5);
  EXPECT_NEAR(v->speed_kmh(), 40, 2);

  auto bad = SceneLoader(world).load_text(
      R"({"objects": [{"name": "X", "components": [{"type": "VehicleController", "fields": {"drive": "sideways"}}]}]})",
      "bad.json");
  ASSERT_EQ(bad.problems.size(), 1u);
  // A bad enum value is reported with the component type, the field and the text found, so a
  // scene's author can locate it.
  EXPECT_NE(bad.problems[0].to_string().find("(VehicleController) drive: unknown value \"sideways\""),
            std::string::npos);
}

TEST(VehicleInputs, EverySchemeGivesClampedAmounts) {
  // Static and constexpr so that the lambdas below can use it without a capture; a lambda with a
  // capture would not convert to the plain function pointer in Case.
  static constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    // Each row applies one scheme to a fresh input. A wheel at 90 of 180 degrees gives 0.5, -400
    // is held at -1, and a lock of 0 gives 0 and no division by zero. The stick's second axis
    // serves both pedals: 0.8 is gas, and -1.5 is full brake.
    void (*set)(VehicleInput&);
    float throttle, brake, steering;
  } cases[] = {
      {"wheel half right", [](VehicleInput& i) { i.set_wheel(90, 180); }, 0, 0, 0.5f},
      {"wheel past its lock", [](VehicleInput& i) { i.set_wheel(-400, 180); }, 0, 0, -1},
      {"wheel without a lock", [](VehicleInput& i) { i.set_wheel(30, 0); }, 0, 0, 0},
      {"left button", [](VehicleInput& i) { i.set_buttons(true, false); }, 0, 0, -1},
      {"both buttons", [](VehicleInput& i) { i.set_buttons(true, true); }, 0, 0, 0},
      {"tilt in the dead zone", [](VehicleInput& i) { i.set_tilt(0.04f); }, 0, 0, 0},
      {"tilt halfway", [](VehicleInput& i) { i.set_tilt(-0.275f); }, 0, 0, -0.5f},
      {"tilt past full", [](VehicleInput& i) { i.set_tilt(0.9f); }, 0, 0, 1},
      {"stick forward right", [](VehicleInput& i) { i.set_axes(0.25f, 0.8f); }, 0.8f, 0, 0.25f},
      {"stick back", [](VehicleInput& i) { i.set_axes(0, -1.5f); }, 0, 1, 0},
      {"not a number",
       [](VehicleInput& i) {
         // Comparisons with NaN are false, so a plain clamp may let it through; each scheme must
         // give 0 instead.
         i.set_axes(nan, nan);
         i.set_wheel(nan);
         i.set_tilt(nan);
       },
       0, 0, 0},
      {"pedals clamp",
       [](VehicleInput& i) {
         i.set_throttle(3);
         i.set_brake(-1);
       },
       1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VehicleInput in;
    c.set(in);
    EXPECT_NEAR(in.throttle, c.throttle, 1e-5);
    EXPECT_NEAR(in.brake, c.brake, 1e-5);
    EXPECT_NEAR(in.steering, c.steering, 1e-5);
  }
  VehicleInput in;
  // Full gas and full right, so that release has something to clear.
  in.set_axes(1, 1);
  in.hand_brake = true;
  in.release();
  EXPECT_EQ(in.throttle + in.brake + in.steering, 0);
  EXPECT_FALSE(in.hand_brake);
}

}  // namespace
}  // namespace nr::test
