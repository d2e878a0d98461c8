#include "game/hud/tilt_steer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace nr::game {

NR_REGISTER_COMPONENT(TiltSteer)

namespace {
// A reading past the dead zone, rescaled so that `full` steers fully.
float shaped(float v, float dead, float full) {
  const float m = std::fabs(v);
  if (!(m > dead)) return 0;
  const float s = std::clamp((m - dead) / std::max(full - dead, 1e-3f), 0.0f, 1.0f);
  return v < 0 ? -s : s;
}
}  // namespace

void TiltSteer::on_enable() {
  if (Input* in = input()) mouse_at_enable_ = in->pointer_position();
  mouse_moved_ = false;
}

void TiltSteer::update() {
  Input* in = input();
  if (!in) return;
  if (!tilt_.valid()) tilt_ = in->control("Tilt");
  float s = shaped(in->axis(tilt_), deadZone, fullTilt);

  // The mouse: once it has moved while the scheme is shown, its position steers, except while
  // its button holds something on screen (a pedal).
  const ScreenPoint p = in->pointer_position();
  if (!(p == mouse_at_enable_)) mouse_moved_ = true;
  bool mouse_busy = false;
  for (const Input::Touch& t : in->touches())
    if (t.id == Input::kMouseTouch && live(t)) mouse_busy = true;
  if (mouse_moved_ && !mouse_busy) {
    const float half = UiSystem::of(world()).screen_size().x * 0.5f;
    if (half > 0) mouse_steer_ = shaped((p.x - half) / half, 0.05f, std::max(mouseFull, 0.1f));
  }
  if (mouse_moved_ && std::fabs(mouse_steer_) > std::fabs(s)) s = mouse_steer_;

  steer_ = s;
  if (GameObject* pic = indicator.get())
    if (auto* rt = pic->get_component<RectTransform>()) rt->set_rotation(-30.0f * s);
  feed("Steer", s, fed_);
}

void TiltSteer::let_go() {
  steer_ = 0;
  mouse_steer_ = 0;
  if (GameObject* pic = indicator.get())
    if (auto* rt = pic->get_component<RectTransform>()) rt->set_rotation(0);
  feed("Steer", 0, fed_);
}

}  // namespace nr::game
