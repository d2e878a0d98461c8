#include "game/hud/steering_wheel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"

namespace nr::game {

NR_REGISTER_COMPONENT(SteeringWheel)

namespace {
constexpr float kRadToDeg = 57.2957795f;
}

void SteeringWheel::update() {
  Input* in = input();
  if (!in) return;
  const Rect r = screen_rect();
  const float cx = (r.x_min + r.x_max) * 0.5f, cy = (r.y_min + r.y_max) * 0.5f;
  const float radius = std::min(r.width(), r.height()) * 0.5f;
  // Clockwise on screen (y runs down) is positive, as a right turn.
  auto angle_of = [&](ScreenPoint p) { return std::atan2(p.y - cy, p.x - cx) * kRadToDeg; };

  const Input::Touch* held = finger_ != kNone ? in->touch(finger_) : nullptr;
  if (held && !live(*held)) held = nullptr;
  if (!held) {
    finger_ = kNone;
    // A new finger on the wheel takes it.
    for (const Input::Touch& t : in->touches()) {
      const float dx = t.position.x - cx, dy = t.position.y - cy;
      if (live(t) && t.phase == Input::TouchPhase::began && dx * dx + dy * dy <= radius * radius) {
        finger_ = t.id;
        finger_angle_ = angle_of(t.position);
        held = &t;
        break;
      }
    }
  }
  const float lock = std::max(lockDegrees, 1.0f);
  if (held) {
    const float dx = held->position.x - cx, dy = held->position.y - cy;
    // Right over the centre the angle means nothing: the wheel stays where it is.
    if (dx * dx + dy * dy > radius * radius * 0.01f) {
      const float now = angle_of(held->position);
      angle_ = std::clamp(angle_ + std::remainder(now - finger_angle_, 360.0f), -lock, lock);
      finger_angle_ = now;
    }
  } else {
    const float step = std::max(returnSpeed, 0.0f) * time().unscaled_delta_time;
    angle_ = angle_ > 0 ? std::max(angle_ - step, 0.0f) : std::min(angle_ + step, 0.0f);
  }
  show();
  feed("Steer", angle_ / lock, fed_);
}

void SteeringWheel::show() {
  GameObject* pic = rim ? rim.get() : &object();
  if (auto* rt = pic->get_component<RectTransform>()) rt->set_rotation(-angle_);
}

void SteeringWheel::let_go() {
  finger_ = kNone;
  angle_ = 0;
  show();
  feed("Steer", 0, fed_);
}

}  // namespace nr::game
