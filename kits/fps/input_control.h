// InputControl: the soldier's input state. Once a frame it reads the player's named controls
// (keys, mouse, gamepad and the on-screen buttons all press the same controls) into the flags
// the weapons read: a "Hold" flag is true while the control is held, a "Press" flag only in the
// frame it went down. poll() may be called by any reader; it reads the controls once a frame,
// so every component of a frame sees the same flags whatever their update order.
//
// Controls: Fire, Reload, FireMode, Grenade, Melee, Flashlight, Zoom, Run, Weapon1..Weapon6,
// WeaponNext, WeaponPrev (the d-pad up of a gamepad also arrives as xboxDpadUpPress).
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/component.h"
#include "engine/input/input.h"
#include "engine/reflect/type_builder.h"

namespace nr {

class InputControl : public Component {
  NR_COMPONENT(InputControl, Component)
 public:
  static constexpr int kWeaponKeys = 6;

  NR_FIELD(bool, fireHold, "state: the fire control is held") = false;
  NR_FIELD(bool, firePress, "state: fire went down this frame") = false;
  NR_FIELD(bool, reloadPress, "state: reload went down this frame") = false;
  NR_FIELD(bool, fireModePress, "state: fire mode went down this frame") = false;
  NR_FIELD(bool, xboxDpadUpPress, "state: the gamepad's d-pad up went down this frame") = false;
  NR_FIELD(bool, grenadeHold, "state: the grenade control is held") = false;
  NR_FIELD(bool, meleePress, "state: melee went down this frame") = false;
  NR_FIELD(bool, flashlightPress, "state: flash-light went down this frame") = false;
  NR_FIELD(bool, zoomPress, "state: zoom went down this frame") = false;
  NR_FIELD(bool, zoomHold, "state: the zoom control is held") = false;
  NR_FIELD(bool, sprintHold, "state: the run control is held") = false;
  NR_FIELD(int, selectWeapon, "state: the weapon key (0-5) that went down this frame, or -1") = -1;
  NR_FIELD(bool, selectNextPress, "state: next weapon went down this frame (wheel, right shoulder)") = false;
  NR_FIELD(bool, selectPrevPress, "state: previous weapon went down this frame (wheel, left shoulder)") = false;

  static void reflect(TypeBuilder<InputControl>& t);
  // Reads the controls if this frame's have not been read yet.
  void poll();
  void update() override { poll(); }
  void on_disable() override;

 private:
  void clear();
  int64_t polled_frame_ = -1;
  Input::ControlId fire_, reload_, fire_mode_, grenade_, melee_, flashlight_, zoom_, run_, next_, prev_;
  std::array<Input::ControlId, kWeaponKeys> weapon_keys_{};
};

}  // namespace nr
