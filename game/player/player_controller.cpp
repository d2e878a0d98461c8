#include "game/player/player_controller.h"

namespace nr::game {

NR_REGISTER_COMPONENT(PlayerController)

void PlayerController::reflect(TypeBuilder<PlayerController>& t) {
  using P = PlayerController;
  t.field("Vehicles", &P::Vehicles);
  t.field("VehiclePrefabs", &P::VehiclePrefabs);
  t.field("currentVehicleNo", &P::currentVehicleNo);
  t.field("startingPoint", &P::startingPoint);
  t.field("bumpsCrossed", &P::bumpsCrossed);
  t.field("newTransform", &P::newTransform);
}

}  // namespace nr::game
