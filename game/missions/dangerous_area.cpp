// DangerousArea: the warning sound while the player is in the zone.
#include "game/missions/dangerous_area.h"

#include "engine/physics/collider.h"
#include "game/audio/sound_controller.h"
#include "game/core/controller.h"
#include "game/core/game.h"

namespace nr::game {

NR_REGISTER_COMPONENT(DangerousArea)

void DangerousArea::on_trigger_enter(Collider& other) {
  if (other.object().compare_tag("Player")) game().controller->sound->OtherSource2();
}

void DangerousArea::on_trigger_exit(Collider& other) {
  if (other.object().compare_tag("Player")) game().controller->sound->OtherSource2Stop();
}

}  // namespace nr::game
