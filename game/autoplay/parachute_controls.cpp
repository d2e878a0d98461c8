// ParachuteControls: steer and brake from the player's controls.
#include "game/autoplay/parachute_controls.h"

#include <algorithm>

#include "engine/core/world.h"
#include "kits/fps/parachute_body.h"

namespace nr::game {

NR_REGISTER_COMPONENT(ParachuteControls)

void ParachuteControls::update() {
  Input* in = world().service<Input>();
  ParachuteBody* c = canopy.get();
  if (!in || !c) return;
  if (!steer_.valid()) {
    steer_ = in->control("Steer");
    brake_ = in->control("Brake");
  }
  c->set_steer(std::clamp(in->axis(steer_), -1.0f, 1.0f));
  // The ranges differ because steering is signed and braking is not: a steer reading of -1.4
  // becomes -1, a negative brake reading becomes 0.
  c->set_brake(std::clamp(in->axis(brake_), 0.0f, 1.0f));
}

// Without these zeros the canopy would be left with the last steer and brake it was given.
void ParachuteControls::on_disable() {
  if (ParachuteBody* c = canopy.get()) {
    c->set_steer(0);
    c->set_brake(0);
  }
}

}  // namespace nr::game
