// PickAbleObjectsPicker: the pick-up button and the object in reach.
#include "game/missions/pick_able_objects_picker.h"

#include "engine/physics/collider.h"
#include "game/core/game.h"
#include "game/core/general_model.h"
#include "game/core/model.h"

namespace nr::game {

NR_REGISTER_COMPONENT(PickAbleObjectsPicker)

void PickAbleObjectsPicker::on_trigger_enter(Collider& other) {
  GameObject& volume = other.object();
  if (!volume.compare_tag("PickObj")) return;
  GeneralModel& general = *game().model->general;
  general.pickbtn->set_active(true);
  // A volume placed at the scene root stands for itself.
  general.PickableItem = volume.parent() ? volume.parent() : &volume;
}

void PickAbleObjectsPicker::on_trigger_exit(Collider& other) {
  if (!other.object().compare_tag("PickObj")) return;
  GeneralModel& general = *game().model->general;
  general.pickbtn->set_active(false);
  general.PickableItem.reset();
}

}  // namespace nr::game
