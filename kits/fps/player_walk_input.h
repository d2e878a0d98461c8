// PlayerWalkInput: moves the walking body on its object from the player's controls: move and
// look axes, run, crouch and jump. The control names are looked up once, when it starts.
//
// Scene fields: lookSpeed (degrees a second of turn at full look), and the control names
// moveXControl, moveYControl, lookXControl, runControl, crouchControl, jumpControl (defaults
// "MoveX", "MoveY", "LookX", "Run", "Crouch", "Jump").
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/input/input.h"
#include "engine/reflect/type_builder.h"

namespace nr {

class FirstPersonBody;

class PlayerWalkInput : public Component {
  NR_COMPONENT(PlayerWalkInput, Component)
 public:
  float lookSpeed = 120;
  std::string moveXControl = "MoveX";
  std::string moveYControl = "MoveY";
  std::string lookXControl = "LookX";
  std::string runControl = "Run";
  std::string crouchControl = "Crouch";
  std::string jumpControl = "Jump";

  static void reflect(TypeBuilder<PlayerWalkInput>& t);
  void start() override;
  void update() override;
  void on_disable() override;

 private:
  Ref<FirstPersonBody> body_;
  Input::ControlId move_x_, move_y_, look_x_, run_, crouch_, jump_;
};

}  // namespace nr
