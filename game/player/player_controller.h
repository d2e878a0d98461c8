// PlayerController: the body roster of a task-based scene, keyed by PlayerName.
// Its fields are declared here for the hub's look-ups; its behaviour comes with the task-based
// levels.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"
#include "game/player/vehicle_properties.h"

namespace nr::game {

class PlayerController : public Component {
  NR_COMPONENT(PlayerController, Component)
 public:
  NR_FIELD(std::vector<VehicleProperties>, Vehicles, "the body roster, searched from index 0");
  NR_FIELD(std::vector<VehicleProperties>, VehiclePrefabs, "templates of the bodies");
  NR_FIELD(int, currentVehicleNo, "state: the body in use") = 0;
  NR_FIELD(float, startingPoint, "the starting point") = 5000.0f;
  NR_FIELD(int, bumpsCrossed, "state: bumps crossed") = 0;
  NR_FIELD(Ref<GameObject>, newTransform, "a placement: the last starting point handed over");
};

}  // namespace nr::game
