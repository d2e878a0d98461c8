// ActivateDeactivateFlash: a one-time blink of a light.
#include "game/missions/activate_deactivate_flash.h"

#include "engine/core/game_object.h"

namespace nr::game {

// Enabling the object schedules the hide, and the hide sets isFirstTime before scheduling the
// show, so any later enable finds the flag set and leaves the light alone.
NR_REGISTER_COMPONENT(ActivateDeactivateFlash)

void ActivateDeactivateFlash::reflect(TypeBuilder<ActivateDeactivateFlash>& t) {
  t.op("Deactive", &ActivateDeactivateFlash::Deactive);
  t.op("ActivateAgain", &ActivateDeactivateFlash::ActivateAgain);
}

void ActivateDeactivateFlash::on_enable() { invoke("Deactive", 0.1f); }

void ActivateDeactivateFlash::Deactive() {
  if (isFirstTime) return;
  flashlight->set_active(false);
  isFirstTime = true;
  invoke("ActivateAgain", 3.0f);
}

void ActivateDeactivateFlash::ActivateAgain() { flashlight->set_active(true); }

}  // namespace nr::game
