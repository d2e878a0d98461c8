// The chase camera trails its target: behind the motion or the nose, eased, in game time.
#include "kits/vehiclecam/vehicle_camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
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

// The car faces +x but drives along +z (a slide): velocity following goes behind the motion,
// without it the camera stays behind the nose; too slow a motion counts as none.
TEST_F(VehicleCameraTest, HeadingByMotionOrByNose) {
  struct Case {
    bool follow_velocity;
    float speed;
    float expected_heading;  // where the camera looks from, seen from the car
  } cases[] = {
      {true, 10.0f, 0.0f},   // behind the motion (+z)
      {false, 10.0f, 90.0f}, // behind the nose (+x)
      {true, 0.5f, 90.0f},   // slower than min_follow_speed: the nose
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "follow_velocity " << c.follow_velocity << " speed " << c.speed);
    car->transform().set_position({0, 0, 0});
    car->transform().set_rotation(Quat::euler(0, 90, 0));
    cam->set_follow_velocity(c.follow_velocity);
    cam->snap();
    drive({0, 0, c.speed}, 3.0);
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
