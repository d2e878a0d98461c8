// TiltSteer: the "tilt" steering scheme: the phone tilted sideways steers. The tilt comes in as
// the named control "Tilt" (the device's accelerometer, sideways, in g; a gamepad stick on the
// desktop; set directly by scripts and tests); on a desktop without either, the mouse's
// horizontal position over the window stands in once the mouse has moved.
#pragma once

#include "game/hud/screen_control.h"

namespace nr::game {

// In a scene: on the tilt scheme's object (GeneralModel.GamePlaySteers[2]), beside the pedals.
// Below `deadZone` g it steers straight, at `fullTilt` g fully. The mouse steers fully at
// `mouseFull` of the half-width from the window's centre, and holds its steering while the mouse
// button is down on a pedal. `indicator` (optional) is a picture that leans with the steering.
class TiltSteer : public ScreenControl {
  NR_COMPONENT(TiltSteer, ScreenControl)
 public:
  NR_FIELD(float, fullTilt, "sideways g that steers fully") = 0.5f;
  NR_FIELD(float, deadZone, "sideways g below which it steers straight") = 0.05f;
  NR_FIELD(float, mouseFull, "share of the half-width from the centre at which the mouse steers fully") = 0.8f;
  NR_FIELD(Ref<GameObject>, indicator, "a picture that leans with the steering; optional");

  // The steering it feeds now, -1 .. 1.
  float steering() const { return steer_; }

  void on_enable() override;
  void update() override;

 private:
  void let_go() override;

  Input::ControlId tilt_;
  ScreenPoint mouse_at_enable_{};
  bool mouse_moved_ = false;
  float mouse_steer_ = 0;
  float steer_ = 0;
  float fed_ = 0;
};

}  // namespace nr::game
