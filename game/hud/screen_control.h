// ScreenControl: the base of the on-screen driving and walking controls (pedals, arrows, the
// steering wheel, the move stick, the action buttons). Each reads the fingers on the screen
// (Input's touches; the window feeds a held mouse button as one more finger) against its own
// widget's rectangle and feeds the named controls, so keys, gamepad and fingers all reach the
// car and the soldier the same way, and several fingers work several controls at once.
#pragma once

#include "engine/core/component.h"
#include "engine/input/input.h"
#include "engine/reflect/type_builder.h"
#include "engine/ui/rect.h"

namespace nr::game {

class ScreenControl : public Component {
  NR_COMPONENT(ScreenControl, Component)
 public:
  ~ScreenControl() override = 0;  // only the controls themselves are made

  // Where the control is on screen now, in pixels.
  Rect screen_rect() const;
  bool contains(ScreenPoint p) const;
  // Whether any on-screen control shown now lies under `p` (a drag that starts there is that
  // control's, not a look around).
  static bool covered(World& world, ScreenPoint p);
  // A finger still on the glass (not lifted this frame).
  static bool live(const Input::Touch& t);

  void on_disable() override { let_go(); }

 protected:
  Input* input() const;
  // Hidden or switched off: every control it holds goes back to rest.
  virtual void let_go() = 0;
  // Sets a named control, only when the value changes (a direct value stays until changed).
  void feed(const char* control, float value, float& last);
};

}  // namespace nr::game
