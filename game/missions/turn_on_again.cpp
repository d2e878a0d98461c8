// TurnOnAgain: a light that comes on after a moment.
#include "game/missions/turn_on_again.h"

#include "engine/core/game_object.h"
#include "engine/render/light.h"

namespace nr::game {

NR_REGISTER_COMPONENT(TurnOnAgain)

void TurnOnAgain::reflect(TypeBuilder<TurnOnAgain>& t) { t.op("TurnTheLightOn", &TurnOnAgain::TurnTheLightOn); }

void TurnOnAgain::on_enable() { invoke("TurnTheLightOn", 2.0f); }

void TurnOnAgain::TurnTheLightOn() {
  auto* light = get_component<Light>();
  if (!light) throw_scene_error(object().path() + " has no Light to turn on");
  light->set_enabled(true);
}

}  // namespace nr::game
