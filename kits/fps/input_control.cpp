// The input state: the named controls read into per-frame flags.
#include "kits/fps/input_control.h"

#include <string>

#include "engine/core/world.h"

namespace nr {

// Turns the input service's controls into plain flags that other components read. Both update()
// and outside readers go through poll(), and the first call in a frame does the reading. Without
// an input service the flags are cleared, so nothing stays held.
NR_REGISTER_COMPONENT(InputControl)

void InputControl::reflect(TypeBuilder<InputControl>& t) { t.op("poll", &InputControl::poll); }

void InputControl::clear() {
  fireHold = firePress = reloadPress = fireModePress = xboxDpadUpPress = false;
  grenadeHold = meleePress = flashlightPress = zoomPress = zoomHold = sprintHold = false;
  selectNextPress = selectPrevPress = false;
  selectWeapon = -1;
}

void InputControl::poll() {
  Input* in = world().service<Input>();
  if (!in) {
    clear();
    return;
  }
  // Later calls in the same frame leave the flags as they are.
  if (polled_frame_ == in->frame()) return;
  polled_frame_ = in->frame();
  // The control ids are looked up once and kept; fire_ stands for the whole set.
  if (!fire_.valid()) {
    fire_ = in->control("Fire");
    reload_ = in->control("Reload");
    fire_mode_ = in->control("FireMode");
    grenade_ = in->control("Grenade");
    melee_ = in->control("Melee");
    flashlight_ = in->control("Flashlight");
    zoom_ = in->control("Zoom");
    run_ = in->control("Run");
    next_ = in->control("WeaponNext");
    prev_ = in->control("WeaponPrev");
    for (int i = 0; i < kWeaponKeys; ++i) weapon_keys_[size_t(i)] = in->control("Weapon" + std::to_string(i + 1));
  }
  fireHold = in->button(fire_);
  firePress = in->button_down(fire_);
  reloadPress = in->button_down(reload_);
  fireModePress = in->button_down(fire_mode_);
  xboxDpadUpPress = in->pad_button_down("dpup");
  grenadeHold = in->button(grenade_);
  meleePress = in->button_down(melee_);
  flashlightPress = in->button_down(flashlight_);
  zoomPress = in->button_down(zoom_);
  zoomHold = in->button(zoom_);
  sprintHold = in->button(run_);
  selectNextPress = in->button_down(next_);
  selectPrevPress = in->button_down(prev_);
  // The lowest key wins: with Weapon2 and Weapon5 going down together, selectWeapon is 1.
  selectWeapon = -1;
  for (int i = 0; i < kWeaponKeys; ++i)
    if (in->button_down(weapon_keys_[size_t(i)])) {
      selectWeapon = i;
      break;
    }
}

void InputControl::on_disable() {
  // A soldier who is put away keeps no held trigger for when he comes back.
  clear();
  // Forgetting the frame lets a poll() later in this same frame read the controls afresh.
  polled_frame_ = -1;
}

}  // namespace nr
