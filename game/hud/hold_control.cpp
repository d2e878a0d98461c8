#include "game/hud/hold_control.h"

#include "engine/core/world.h"
#include "engine/ui/graphic.h"

namespace nr::game {

NR_REGISTER_COMPONENT(HoldControl)

void HoldControl::update() {
  Input* in = input();
  if (!in) return;
  bool on = false;
  for (const Input::Touch& t : in->touches())
    if (live(t) && contains(t.position)) on = true;
  if (on != held_) show(on);
  feed(control.c_str(), on ? value : 0.0f, fed_);
}

void HoldControl::show(bool on) {
  held_ = on;
  if (auto* g = object().get_component<Graphic>()) g->set_tint(on ? Color::white() : idleTint);
}

void HoldControl::let_go() {
  show(false);
  feed(control.c_str(), 0.0f, fed_);
}

}  // namespace nr::game
