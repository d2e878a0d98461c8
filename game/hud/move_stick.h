// MoveStick: the on-foot move stick: a finger that comes down on the stick's pad drags its knob,
// and the knob's offset walks the soldier ("MoveX" sideways, "MoveY" forward).
#pragma once

#include "game/hud/screen_control.h"

namespace nr::game {

// In a scene: on the stick's pad widget of the on-foot controls. The knob (a child widget) follows
// the finger up to the pad's edge; at the edge the controls read 1. Let go, the knob returns to
// the centre and the soldier stops.
class MoveStick : public ScreenControl {
  NR_COMPONENT(MoveStick, ScreenControl)
 public:
  NR_REQUIRED(Ref<GameObject>, knob, "the knob widget that follows the finger");

  float x() const { return x_; }
  float y() const { return y_; }

  void update() override;

 private:
  static constexpr int kNone = -2147483647 - 1;
  void let_go() override;
  void place_knob();

  int finger_ = kNone;
  float x_ = 0, y_ = 0;
  float fed_x_ = 0, fed_y_ = 0;
};

}  // namespace nr::game
