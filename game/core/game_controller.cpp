/*
 * On awake, finds the level controller among its children, then offers itself as the shared
 * instance.
 */
#include "game/core/game_controller.h"

#include "engine/core/world.h"
#include "game/core/make_singleton.h"
#include "game/missions/levels_controller.h"
#include "game/player/player_controller.h"

namespace nr::game {

NR_REGISTER_COMPONENT(GameController)

void GameController::awake() {
  // Runs before MakeSingleton so that m_levelController is already assigned when make_singleton
  // receives this object.
  m_levelController = object().get_component_in_children<LevelsController>(true);
  MakeSingleton(false, true);
}

void GameController::MakeSingleton(bool shouldUsePreviousObject, bool shouldDestroyOnLoad) {
  make_singleton(instance, *this, shouldUsePreviousObject, shouldDestroyOnLoad);
}

}  // namespace nr::game
