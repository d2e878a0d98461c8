// PlayerController: the body roster of a task-based scene, keyed by PlayerName.
// Its fields are declared here for the hub's look-ups; its behaviour comes with the task-based
// levels.
//
// Scene fields: Vehicles (the roster, searched from index 0), VehiclePrefabs, startingPoint.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"
#include "game/player/vehicle_properties.h"

namespace nr::game {

class PlayerController : public Component {
  NR_COMPONENT(PlayerController, Component)
 public:
  std::vector<VehicleProperties> Vehicles;
  std::vector<VehicleProperties> VehiclePrefabs;
  int currentVehicleNo = 0;
  float startingPoint = 5000.0f;
  int bumpsCrossed = 0;
  Ref<GameObject> newTransform;  // a placement: the last starting point handed over

  static void reflect(TypeBuilder<PlayerController>& t);
};

}  // namespace nr::game
