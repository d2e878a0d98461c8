// VehicleSelection: the garage. Its process-wide `selectedVehicle` carries the chosen car into the
// gameplay scene. The screen's behaviour comes with the menus.
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"

namespace nr::game {

class VehicleSelection : public Component {
  NR_COMPONENT(VehicleSelection, Component)
 public:
  static inline int selectedVehicle = 0;
};

}  // namespace nr::game
