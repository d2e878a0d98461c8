#include "game/hud/move_stick.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace nr::game {

NR_REGISTER_COMPONENT(MoveStick)

void MoveStick::update() {
  Input* in = input();
  if (!in) return;
  const Rect r = screen_rect();
  const float cx = (r.x_min + r.x_max) * 0.5f, cy = (r.y_min + r.y_max) * 0.5f;
  const float radius = std::max(std::min(r.width(), r.height()) * 0.5f, 1.0f);

  const Input::Touch* held = finger_ != kNone ? in->touch(finger_) : nullptr;
  if (held && !live(*held)) held = nullptr;
  if (!held) {
    finger_ = kNone;
    for (const Input::Touch& t : in->touches())
      if (live(t) && t.phase == Input::TouchPhase::began && contains(t.position)) {
        finger_ = t.id;
        held = &t;
        break;
      }
  }
  float x = 0, y = 0;
  if (held) {
    x = (held->position.x - cx) / radius;
    y = (cy - held->position.y) / radius;  // up the screen walks forward
    const float len = std::sqrt(x * x + y * y);
    if (len > 1) {
      x /= len;
      y /= len;
    }
  }
  x_ = x;
  y_ = y;
  place_knob();
  feed("MoveX", x_, fed_x_);
  feed("MoveY", y_, fed_y_);
}

void MoveStick::place_knob() {
  GameObject* k = knob.get();
  auto* rt = k ? k->get_component<RectTransform>() : nullptr;
  if (!rt) return;
  // The knob's travel is the pad's radius in canvas units.
  const Rect pad = UiSystem::of(world()).canvas_rect_of(object());
  const float radius = std::min(pad.width(), pad.height()) * 0.5f;
  const Vec2 size = rt->size_delta();
  rt->set_anchor_min({0.5f, 0.5f});
  rt->set_anchor_max({0.5f, 0.5f});
  const Vec2 centre{x_ * radius, y_ * radius};
  rt->set_offset_min({centre.x - size.x * 0.5f, centre.y - size.y * 0.5f});
  rt->set_offset_max({centre.x + size.x * 0.5f, centre.y + size.y * 0.5f});
}

void MoveStick::let_go() {
  finger_ = kNone;
  x_ = y_ = 0;
  place_knob();
  feed("MoveX", 0, fed_x_);
  feed("MoveY", 0, fed_y_);
}

}  // namespace nr::game
