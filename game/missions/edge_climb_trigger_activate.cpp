// EdgeClimbTriggerActivate: switching on the second volume.
#include "game/missions/edge_climb_trigger_activate.h"

#include "engine/physics/box_collider.h"

namespace nr::game {

NR_REGISTER_COMPONENT(EdgeClimbTriggerActivate)

void EdgeClimbTriggerActivate::on_trigger_enter(Collider&) { triggerToActivate->set_enabled(true); }

}  // namespace nr::game
