#include "game/hud/steer_arrows.h"

#include "engine/core/world.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"

namespace nr::game {

NR_REGISTER_COMPONENT(SteerArrows)

bool SteerArrows::held(const GameObject& arrow) const {
  Input* in = input();
  if (!in) return false;
  const Rect r = UiSystem::of(world()).screen_rect_of(arrow);
  for (const Input::Touch& t : in->touches())
    if (live(t) && r.contains({t.position.x, t.position.y})) return true;
  return false;
}

void SteerArrows::show(GameObject* arrow, bool on) {
  if (!arrow) return;
  if (auto* g = arrow->get_component<Graphic>()) g->set_tint(on ? Color::white() : idleTint);
}

void SteerArrows::on_enable() {
  show(left.get(), false);
  show(right.get(), false);
}

void SteerArrows::update() {
  const bool l = held(*left), r = held(*right);
  show(left.get(), l);
  show(right.get(), r);
  feed("Steer", float(int(r) - int(l)), fed_);
}

void SteerArrows::let_go() {
  on_enable();
  feed("Steer", 0, fed_);
}

}  // namespace nr::game
