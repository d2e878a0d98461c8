// SpawnAmmoPickups: drops a fresh ammunition pick-up for the starting weapon at the next of its
// spawn points.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"

namespace nr::game {

class GameController;

// In a scene: on a task's pick-up holder; its children are the spawn points, used in turn from
// the second (child 1). Scene data calls SpawnPickup (a pick-up taken, a timer); the pick-up is
// GameController.ammoPrefabs[the starting weapon's number].
class SpawnAmmoPickups : public Component {
  NR_COMPONENT(SpawnAmmoPickups, Component)
 public:
  NR_FIELD(Ref<GameController>, gameControllerInstance, "state: the scene's game controller");
  NR_FIELD(int, spawnIndex, "state: the spawn point used last") = 0;

  static void reflect(TypeBuilder<SpawnAmmoPickups>& t);
  void check_data(std::vector<std::string>& problems) const override;
  void awake() override;

  void SpawnPickup();
};

}  // namespace nr::game
