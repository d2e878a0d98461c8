#include "game/menus/vehicle_selection.h"

#include "engine/session/session_globals.h"

namespace nr::game {

NR_REGISTER_COMPONENT(VehicleSelection)

namespace {
const bool registered = [] {
  SessionGlobals::add_variable("VehicleSelection.selectedVehicle", &VehicleSelection::selectedVehicle);
  return true;
}();
}  // namespace

}  // namespace nr::game
