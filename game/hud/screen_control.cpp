#include "game/hud/screen_control.h"

#include "engine/core/world.h"
#include "engine/ui/ui_system.h"

namespace nr::game {

NR_REGISTER_COMPONENT(ScreenControl)

ScreenControl::~ScreenControl() = default;

Input* ScreenControl::input() const { return world().service<Input>(); }

Rect ScreenControl::screen_rect() const { return UiSystem::of(world()).screen_rect_of(object()); }

bool ScreenControl::contains(ScreenPoint p) const {
  return screen_rect().contains({p.x, p.y});
}

bool ScreenControl::covered(World& world, ScreenPoint p) {
  for (ScreenControl* c : world.find_objects_of_type<ScreenControl>(false))
    if (c->enabled() && c->contains(p)) return true;
  return false;
}

bool ScreenControl::live(const Input::Touch& t) {
  return t.phase != Input::TouchPhase::ended && t.phase != Input::TouchPhase::canceled;
}

void ScreenControl::feed(const char* control, float value, float& last) {
  if (value == last) return;
  last = value;
  if (Input* in = input()) in->set_control(control, value);
}

}  // namespace nr::game
