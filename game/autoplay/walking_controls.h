// WalkingControls: the on-foot control set of a scene-hub level. Every frame it hands the
// player's named controls to the soldier: "MoveX" / "MoveY" walk and strafe, "Run", "Jump" and
// "Crouch" as they say, "LookX" turns him and "LookY" tilts his view; a drag of the pointer
// turns and tilts as well, as a finger dragged over a phone's screen does (fingers that came down
// on the move stick or a button are theirs, not a look).
#pragma once

#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/input/input.h"
#include "engine/reflect/ref_codec.h"
#include "engine/reflect/type_builder.h"

namespace nr {
class FirstPersonBody;
class CameraControl;
}  // namespace nr

namespace nr::game {

// In a scene: on the on-foot control set (PlayerChange.UI[1]), under the controls panel, so that
// the soldier walks only while he is the player's body and the controls are on screen.
// When the controls go away the soldier stops where he is.
class WalkingControls : public Component {
  NR_COMPONENT(WalkingControls, Component)
 public:
  NR_REQUIRED(Ref<FirstPersonBody>, body, "the soldier's walking body");
  NR_FIELD(Ref<CameraControl>, view, "the first-person camera's controller (its pitch); optional");
  NR_FIELD(float, turn_speed, "degrees a second at full \"LookX\"") = 150;
  NR_FIELD(float, tilt_speed, "degrees a second at full \"LookY\"") = 90;
  NR_FIELD(float, drag_sensitivity, "degrees per pixel of pointer drag") = 0.2f;

  void update() override;
  void on_disable() override;

 private:
  ScreenPoint look_drag(const Input& in);

  std::vector<std::pair<int, ScreenPoint>> looks_;  // the looking fingers and where they were
  Input::ControlId move_x_, move_y_, look_x_, look_y_, run_, jump_, crouch_;
};

}  // namespace nr::game
