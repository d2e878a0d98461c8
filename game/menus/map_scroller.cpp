// MapScroller: drag, wheel, keys and side buttons move the level map within its range.
#include "game/menus/map_scroller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace nr::game {

NR_REGISTER_COMPONENT(MapScroller)

void MapScroller::reflect(TypeBuilder<MapScroller>& t) {
  t.op("ScrollLeft", &MapScroller::ScrollLeft);
  t.op("ScrollRight", &MapScroller::ScrollRight);
}

void MapScroller::check_data(std::vector<std::string>& problems) const {
  if (minLeftInset > maxLeftInset) problems.push_back("minLeftInset: is above maxLeftInset");
}

float MapScroller::LeftInset() const { return Content->offset_min().x; }

void MapScroller::ScrollBy(float dx) {
  RectTransform& content = *Content;
  const float left = content.offset_min().x;
  const float to = std::clamp(left + dx, minLeftInset, maxLeftInset);
  if (!std::isfinite(to) || to == left) return;
  const float moved = to - left;
  content.set_offset_min({to, content.offset_min().y});
  content.set_offset_max({content.offset_max().x + moved, content.offset_max().y});
}

void MapScroller::ScrollLeft() { ScrollBy(buttonStep); }
void MapScroller::ScrollRight() { ScrollBy(-buttonStep); }

void MapScroller::update() {
  Input* in = world().service<Input>();
  if (!in) return;
  UiSystem& ui = UiSystem::of(world());
  // Pointer pixels to canvas units of the map's canvas.
  float scale = 1;
  for (GameObject* o = &object(); o; o = o->parent())
    if (auto* c = o->get_component<Canvas>()) scale = c->scale();
  const float dt = world().time().unscaled_delta_time;

  // A press that no widget took (the device layer hands those to the pointer) starts a drag
  // when it lands on the map's band.
  if (in->pointer_down()) {
    const ScreenPoint p = in->pointer_position();
    const Rect band = ui.screen_rect_of(object());
    dragging_ = p.x >= band.x_min && p.x <= band.x_max && p.y >= band.y_min && p.y <= band.y_max;
  }
  if (!in->pointer_held()) dragging_ = false;
  if (dragging_ && !in->pointer_down()) ScrollBy(in->pointer_delta().x / scale);

  float dx = 0;
  if (in->key_down("Wheel Up")) dx += wheelStep;
  if (in->key_down("Wheel Down")) dx -= wheelStep;
  if (in->key("Left") || in->key("A")) dx += keySpeed * dt;
  if (in->key("Right") || in->key("D")) dx -= keySpeed * dt;
  if (dx != 0) ScrollBy(dx);
}

}  // namespace nr::game
