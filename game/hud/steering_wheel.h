// SteeringWheel: the "steering wheel" scheme: a wheel on screen that a finger (or the mouse)
// grabs and turns; it springs back to straight when let go.
#pragma once

#include "game/hud/screen_control.h"

namespace nr::game {

// In a scene: on the wheel widget (GeneralModel.GamePlaySteers[0]). A finger that comes down on
// the wheel holds it; turning the finger about the wheel's centre turns the wheel by the same
// angle, up to `lockDegrees` either way, and "Steer" reads the turn over the lock (right
// positive). Let go, the wheel returns to straight at `returnSpeed`. `rim` is the picture that
// turns with it (the wheel's own widget when empty).
class SteeringWheel : public ScreenControl {
  NR_COMPONENT(SteeringWheel, ScreenControl)
 public:
  NR_FIELD(Ref<GameObject>, rim, "the picture that turns with the wheel; empty: the wheel's own widget");
  NR_FIELD(float, lockDegrees, "the turn that steers fully, either way") = 120;
  NR_FIELD(float, returnSpeed, "degrees a second it springs back when let go") = 360;

  // The wheel's turn now, degrees, right (clockwise on screen) positive.
  float angle() const { return angle_; }
  bool grabbed() const { return finger_ != kNone; }

  void update() override;

 private:
  static constexpr int kNone = -2147483647 - 1;
  void let_go() override;
  void show();

  int finger_ = kNone;
  float finger_angle_ = 0;  // the finger's angle about the centre at the last frame
  float angle_ = 0;
  float fed_ = 0;
};

}  // namespace nr::game
