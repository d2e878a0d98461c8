// The chase camera trails its target: behind the motion or the nose, eased, in game time.
#include "kits/vehiclecam/vehicle_camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/log/log.h"
#include "engine/scene/scene_loader.h"

namespace nr {
namespace {

class VehicleCameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::set_stderr(false);
    car = &world.create_object("Car");
    GameObject& cam_object = world.create_object("MainCamera");
    cam_object.set_tag("MainCamera");
    cam = &cam_object.add_component<VehicleCamera>();
    cam->smooth_follow.distance = 8;
    cam->smooth_follow.height = 3;
    cam->smooth_follow.look_height = 1;
    cam->set_target(car);
  }

  Vec3 cam_pos() const { return cam->object().transform().position(); }
  // Where the camera sits seen from the car, on the ground plane, as a heading in degrees.
  float side_of_car() const {
    Vec3 d = car->transform().position() - cam_pos();
    return std::atan2(d.x, d.z) * 57.2957795f;
  }
  // Drives the car for `seconds` along `velocity` (units per second), a frame at a time.
  void drive(Vec3 velocity, double seconds) {
    for (int i = 0; i < int(seconds * 60); ++i) {
      car->transform().translate(velocity * (1.0f / 60.0f));
      world.step();
    }
  }

  World world;
  GameObject* car = nullptr;
  VehicleCamera* cam = nullptr;
};

TEST_F(VehicleCameraTest, PlacedBehindAndAboveTheTargetAtOnceAimingAtIt) {
  car->transform().set_position({10, 2, 5});
  world.step();
  Vec3 p = cam_pos();
  EXPECT_NEAR(p.x, 10, 1e-4);
  EXPECT_NEAR(p.y, 5, 1e-4);
  EXPECT_NEAR(p.z, -3, 1e-4);
  Vec3 aim = (Vec3{10, 3, 5} - p).normalized();
  Vec3 fwd = cam->object().transform().forward();
  EXPECT_NEAR(dot(aim, fwd), 1.0f, 1e-4);
}

// Velocity following goes behind the motion only while the car moves forward faster than a
// walk; otherwise (and with it off) the camera stays behind the nose, so a reversing car does
// not turn the view round to face it.
TEST_F(VehicleCameraTest, HeadingByForwardMotionOrByNose) {
  struct Case {
    const char* what;
    bool follow_velocity;
    float nose;              // the car's heading, degrees
    Vec3 velocity;           // units per second
    float expected_heading;  // where the camera looks from, seen from the car
  } cases[] = {
      {"sliding forward: behind the motion", true, 45, {0, 0, 10}, 0},
      {"following off: behind the nose", false, 45, {0, 0, 10}, 45},
      {"slower than a walk: the nose", true, 45, {0, 0, 0.5f}, 45},
      {"reversing: still behind the nose", true, 0, {0, 0, -10}, 0},
      {"reversing askew: behind the nose", true, 30, {2, 0, -10}, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    car->transform().set_position({0, 0, 0});
    car->transform().set_rotation(Quat::euler(0, c.nose, 0));
    cam->set_follow_velocity(c.follow_velocity);
    cam->snap();
    drive(c.velocity, 3.0);
    EXPECT_NEAR(side_of_car(), c.expected_heading, 1.0);
    EXPECT_NEAR(std::hypot(cam_pos().x - car->transform().position().x, cam_pos().z - car->transform().position().z), 8, 1e-3);
  }
}

TEST_F(VehicleCameraTest, SwingsRoundEasedAndHoldsWhilePaused) {
  cam->set_follow_velocity(false);
  world.step();
  car->transform().set_rotation(Quat::euler(0, 90, 0));
  world.step();
  const float after_one_frame = side_of_car();
  EXPECT_GT(after_one_frame, 1.0f);
  EXPECT_LT(after_one_frame, 45.0f);

  world.set_time_scale(0);
  world.run_frames(30);
  EXPECT_NEAR(side_of_car(), after_one_frame, 1e-3) << "a paused game holds the swing";

  world.set_time_scale(1);
  world.run_seconds(2.0);
  EXPECT_NEAR(side_of_car(), 90.0f, 0.5);
}

TEST_F(VehicleCameraTest, ANewTargetIsTakenAtOnceAndALostOneLeavesTheCameraStill) {
  world.step();
  GameObject& other = world.create_object("Viewpoint");
  other.transform().set_position({50, 10, 50});
  other.transform().set_rotation(Quat::euler(0, 180, 0));
  cam->set_target(&other);
  world.step();
  EXPECT_NEAR(cam_pos().x, 50, 1e-3);
  EXPECT_NEAR(cam_pos().y, 13, 1e-3);
  EXPECT_NEAR(cam_pos().z, 58, 1e-3) << "behind a viewpoint that looks along -z";
  EXPECT_EQ(cam->target_object(), &other);

  world.destroy(other);
  world.step();
  const Vec3 before = cam_pos();
  world.run_frames(10);
  EXPECT_EQ(cam_pos(), before);
  EXPECT_EQ(cam->target_object(), nullptr);
}

// A target pointing straight up, or a camera placed on its own aim point, gives no NaN.
TEST_F(VehicleCameraTest, DegenerateViewsStayFinite) {
  car->transform().set_rotation(Quat::euler(-90, 0, 0));
  cam->smooth_follow.distance = 0;
  cam->smooth_follow.height = 1;
  cam->smooth_follow.rotation_smooth_time = 0;
  cam->smooth_follow.height_smooth_time = -1;
  world.run_frames(5);
  EXPECT_TRUE(cam_pos().is_finite());
  EXPECT_TRUE(cam->object().transform().rotation().is_finite());
  EXPECT_TRUE(std::isfinite(cam->heading()));
}

// A car with a body of its own in a world with physics, the camera trailing 8 behind and 3 up.
class VehicleCameraWallTest : public VehicleCameraTest {
 protected:
  void SetUp() override {
    PhysicsWorld::install(world);
    VehicleCameraTest::SetUp();
    car->transform().set_position({0, 1, 0});
    car->add_component<BoxCollider>().set_size({2, 1, 4});
    car->add_component<Rigidbody>().set_is_kinematic(true);
    cam->set_follow_velocity(false);
  }
  // A wall 20 wide, 10 high and 1 thick; on the car, a part of its own body (a roof rack).
  GameObject& wall(const char* name, Vec3 pos, bool trigger = false, bool on_car = false) {
    GameObject& w = world.create_object(name, on_car ? car : nullptr);
    w.transform().set_position(pos);
    auto& box = w.add_component<BoxCollider>();
    box.set_size(on_car ? Vec3{3, 1, 1} : Vec3{20, 10, 1});
    box.set_is_trigger(trigger);
    return w;
  }
  Vec3 aim() const { return car->transform().position() + Vec3{0, 1, 0}; }
};

// The camera would sit at z = -8 behind the car; what lies between pulls it in or does not.
TEST_F(VehicleCameraWallTest, PulledInFrontOfAWallButNotOfTriggersOrItsOwnCar) {
  struct Case {
    const char* what;
    Vec3 at;
    bool trigger;
    bool on_car;
    bool pulled_in;
  } cases[] = {
      {"a wall behind the car", {0, 3, -4}, false, false, true},
      {"a trigger volume behind the car", {0, 3, -4}, true, false, false},
      {"a wall beyond where the camera sits", {0, 3, -12}, false, false, false},
      {"a part of the car's own body across the view", {0, 2.75f, -3}, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject& w = wall("Wall", c.at, c.trigger, c.on_car);
    cam->snap();
    world.run_frames(3);
    const float full = std::hypot(8.0f, 2.0f);  // 8 back, from 1 above the car to 3 above it
    if (c.pulled_in) {
      EXPECT_GT(cam_pos().z, c.at.z + 0.5f + 0.3f) << "the camera stays on the car's side, with room";
      EXPECT_LT(cam->arm_length(), full - 2);
      // Still on the line from the aim point, so the car stays in the middle of the view.
      EXPECT_NEAR(dot((aim() - cam_pos()).normalized(), cam->object().transform().forward()), 1.0f, 1e-3);
    } else {
      EXPECT_NEAR(cam->arm_length(), full, 1e-3);
      EXPECT_NEAR(cam_pos().z, -8, 1e-3);
    }
    world.destroy(w);
    world.step();
  }
}

TEST_F(VehicleCameraWallTest, ComesInAtOnceWhenAWallAppearsAndGoesBackOutEased) {
  world.run_frames(2);
  const float full = cam->arm_length();
  GameObject& w = wall("Wall", {0, 3, -5});
  world.step();
  const float pulled = cam->arm_length();
  EXPECT_LT(pulled, full - 2) << "in on the first frame the wall is there";

  w.set_active(false);
  world.step();
  EXPECT_GT(cam->arm_length(), pulled);
  EXPECT_LT(cam->arm_length(), full - 0.5f) << "out again eased, not at once";
  world.run_seconds(2.0);
  EXPECT_NEAR(cam->arm_length(), full, 1e-2);
}

// Driving backwards at a wall: the camera never gets behind it.
TEST_F(VehicleCameraWallTest, ReversingTowardsAWallKeepsTheCameraInFront) {
  wall("Wall", {0, 3, -14});
  world.run_frames(2);
  for (int i = 0; i < 120; ++i) {
    car->transform().translate(Vec3{0, 0, -4} * (1.0f / 60.0f));
    world.step();
    ASSERT_GT(cam_pos().z, -14 + 0.5f) << "frame " << i;
  }
  EXPECT_NEAR(side_of_car(), 0, 1.0) << "still behind the nose";
}

TEST(VehicleCameraScene, TargetAndSettingsComeFromSceneData) {
  log::set_stderr(false);
  World world;
  auto r = SceneLoader(world).load_text(R"({"objects": [
    {"name": "Car", "position": [0, 0, 0], "rotation": [0, 90, 0]},
    {"name": "Cam", "tag": "MainCamera", "components": [{"type": "VehicleCamera", "fields": {
      "target": "Car", "smooth_follow": {"distance": 4, "height": 1, "follow_velocity": false}}}]}]})",
                                        "chase.json");
  ASSERT_TRUE(r.ok()) << r.problems[0].to_string();
  world.adopt(std::move(r.roots));
  world.step();
  auto* cam = world.find("Cam")->get_component<VehicleCamera>();
  EXPECT_EQ(cam->target_object(), world.find("Car"));
  EXPECT_FALSE(cam->follow_velocity());
  Vec3 p = world.find("Cam")->transform().position();
  EXPECT_NEAR(p.x, -4, 1e-3);
  EXPECT_NEAR(p.y, 1, 1e-3);

  auto bad = SceneLoader(world).load_text(R"({"objects": [{"name": "Cam", "components": [{"type": "VehicleCamera",
    "fields": {"smooth_follow": {"distance": "far"}}}]}]})",
                                          "bad.json");
  EXPECT_FALSE(bad.ok());
}

}  // namespace
}  // namespace nr
