/*
 * Turns player input into walking and looking. update() passes movement, run, crouch and jump to
 * the first-person body, then adds look controls and dragging into one turn and one tilt: the turn
 * rotates the body, the tilt changes only the camera's pitch. look_drag() keeps each looking
 * finger's last position in `looks_` between frames, and on_disable() clears that list and stops
 * the movement.
 */
#include "game/autoplay/walking_controls.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/math/quat.h"
#include "game/hud/screen_control.h"
#include "kits/fps/camera_control.h"
#include "kits/fps/first_person_body.h"

namespace nr::game {

NR_REGISTER_COMPONENT(WalkingControls)

namespace {
constexpr float kRadToDeg = 57.2957795f;
float finite_or_zero(float v) { return std::isfinite(v) ? v : 0.0f; }
}  // namespace

void WalkingControls::update() {
  Input* in = world().service<Input>();
  FirstPersonBody* walker = body.get();
  if (!in || !walker || !walker->object().active_in_hierarchy()) return;
  if (!move_x_.valid()) {
    move_x_ = in->control("MoveX");
    move_y_ = in->control("MoveY");
    look_x_ = in->control("LookX");
    look_y_ = in->control("LookY");
    run_ = in->control("Run");
    jump_ = in->control("Jump");
    crouch_ = in->control("Crouch");
  }
  walker->inputX = in->axis(move_x_);
  walker->inputY = in->axis(move_y_);
  walker->set_run(in->button(run_));
  walker->set_crouch(in->button(crouch_));
  if (in->button_down(jump_)) walker->jump();

  const float dt = time().delta_time;
  float turn = in->axis(look_x_) * finite_or_zero(turn_speed) * dt;
  float tilt = -in->axis(look_y_) * finite_or_zero(tilt_speed) * dt;
  // A finger (or the held mouse button) dragged over open screen looks round; one that came
  // down on an on-screen control (the stick, a button) is that control's. Without fingers, a
  // held pointer does the same.
  const ScreenPoint d = look_drag(*in);
  // A drag is a distance already covered this frame, so unlike the look rates above it is not
  // scaled by the frame time.
  turn += d.x * finite_or_zero(drag_sensitivity);
  tilt += d.y * finite_or_zero(drag_sensitivity);
  if (turn != 0 && std::isfinite(turn)) {
    // Turned about the vertical axis only: the body stays upright.
    Transform& t = walker->object().transform();
    const Vec3 f = t.forward();
    const float heading = std::atan2(f.x, f.z) * kRadToDeg;
    t.set_rotation(Quat::euler(0, heading + turn, 0));
  }
  if (CameraControl* cam = view.get(); cam && tilt != 0 && std::isfinite(tilt))
    cam->pitch = std::clamp(cam->pitch + tilt, -80.0f, 80.0f);
}

ScreenPoint WalkingControls::look_drag(const Input& in) {
  const auto& touches = in.touches();
  if (touches.empty()) {
    looks_.clear();
    // The frame of the press itself gives no movement; looking starts on the next one.
    if (in.pointer_held() && !in.pointer_down()) return in.pointer_delta();
    return {};
  }
  ScreenPoint sum{};
  for (const Input::Touch& t : touches) {
    if (t.phase == Input::TouchPhase::began) {
      // Only a finger that began clear of the controls is listed, and later moves are matched by
      // id. One that started on the stick therefore never turns the view, even after sliding off
      // it.
      if (!ScreenControl::covered(world(), t.position)) looks_.push_back({t.id, t.position});
      continue;
    }
    for (auto& [id, last] : looks_)
      if (id == t.id) {
        sum.x += t.position.x - last.x;
        sum.y += t.position.y - last.y;
        last = t.position;
      }
  }
  // Fingers lifted (or gone) look no more.
  std::erase_if(looks_, [&](const std::pair<int, ScreenPoint>& l) {
    // Dropped after the sum, so a finger's last movement still counts on the frame it lifts.
    const Input::Touch* t = in.touch(l.first);
    return !t || !ScreenControl::live(*t);
  });
  return sum;
}

void WalkingControls::on_disable() {
  looks_.clear();
  if (FirstPersonBody* walker = body.get()) {
    walker->inputX = 0;
    walker->inputY = 0;
    walker->set_run(false);
  }
}

}  // namespace nr::game
