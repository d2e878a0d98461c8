// HoldControl: an on-screen button that holds a named control while a finger is on it: the gas
// and brake pedals, the action buttons on foot (jump, crouch, fire, reload), the car's reset.
#pragma once

#include <string>

#include "game/hud/screen_control.h"

namespace nr::game {

// In a scene: on an image widget of the controls panel. While any finger (or the held mouse
// button) is over the widget, `control` reads `value`; a finger that slides off lets go, one
// that slides on takes hold, as a pedal under a thumb does. The widget is dimmed by `idleTint`
// while nobody holds it and shows its own colour while held.
class HoldControl : public ScreenControl {
  NR_COMPONENT(HoldControl, ScreenControl)
 public:
  NR_REQUIRED(std::string, control, "the named control it holds (\"Throttle\", \"Brake\", \"Jump\", \"Reset\", ...)");
  NR_FIELD(float, value, "what the control reads while held") = 1;
  NR_FIELD(Color, idleTint, "the widget's tint while nobody holds it") = Color{0.7f, 0.7f, 0.7f, 0.75f};

  bool held() const { return held_; }

  void on_enable() override { show(false); }
  void update() override;

 private:
  void let_go() override;
  void show(bool held);

  bool held_ = false;
  float fed_ = 0;
};

}  // namespace nr::game
