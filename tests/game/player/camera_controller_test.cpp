// The camera button cycles the chase camera through the viewpoints of the car in use.
#include <gtest/gtest.h>

#include "game/player/camera_controller.h"
#include "kits/vehiclecam/vehicle_camera.h"
#include "tests/game/player/play_fixture.h"

namespace nr::game::play_test {
namespace {

class CameraButton : public PlayLevel {
 protected:
  void SetUp() override {
    PlayLevel::SetUp();
    load();
    obj("ThirdPersonCam")->set_active(true);
    camera = comp<CameraController>("Hub/Controller");
    follow = comp<VehicleCamera>("ThirdPersonCam/MainCam");
  }
  // Presses the button; the viewpoint followed afterwards ("V2"), or "" when none.
  std::string press_camera() {
    call(camera, [&] { camera->changeCameraAngle(); });
    GameObject* t = follow->target_object();
    return t ? t->name() : "";
  }
  CameraController* camera = nullptr;
  VehicleCamera* follow = nullptr;
};

TEST_F(CameraButton, ThreeViewpointsCycleWithVelocityFollowingOnlyAtTheStandardView) {
  log::LogCapture cap;
  std::vector<std::string> seen;
  std::vector<bool> velocity;
  for (int i = 0; i < 4; ++i) {
    seen.push_back(press_camera());
    velocity.push_back(follow->follow_velocity());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"V1", "V2", "V0", "V1"}));
  EXPECT_EQ(velocity, (std::vector<bool>{false, false, true, false}));
  EXPECT_EQ(gm->camera_no, 4);
  EXPECT_TRUE(cap.contains("camera viewpoint 2"));
  EXPECT_EQ(follow->target_object(), obj("Cars/Car0/Angles/V1"));
}

TEST_F(CameraButton, AnotherCarKeepsTheCountAndGoesOnModuloItsOwnViewpoints) {
  press_camera();
  press_camera();  // camera_no 2
  gm->selected_player = 1;  // a destination swapped to car 1, which has two viewpoints
  EXPECT_EQ(press_camera(), "V1");  // 3 mod 2
  EXPECT_EQ(follow->target_object(), obj("Cars/Car1/Angles/V1"));
  EXPECT_EQ(press_camera(), "V0");
  EXPECT_TRUE(follow->follow_velocity());
}

// A car without viewpoints, without a viewpoint holder, or a roster index out of range: the
// press is ignored (reported), the counter and the camera stay.
TEST_F(CameraButton, APressThatCannotBeTakenChangesNothing) {
  press_camera();
  for (int car : {2, 3, 9, -1}) {
    SCOPED_TRACE(car);
    gm->selected_player = car;
    log::LogCapture cap;
    EXPECT_EQ(press_camera(), "V1");
    EXPECT_EQ(gm->camera_no, 1);
    EXPECT_FALSE(cap.lines().empty());
  }
}

TEST_F(CameraButton, WithoutAChaseCameraThePressIsReportedAndNotCounted) {
  obj("ThirdPersonCam")->set_active(false);
  log::LogCapture cap;
  call(camera, [&] { camera->changeCameraAngle(); });
  EXPECT_TRUE(cap.contains("main camera"));
  EXPECT_EQ(gm->camera_no, 0);
}

}  // namespace
}  // namespace nr::game::play_test
