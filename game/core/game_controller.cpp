#include "game/core/game_controller.h"

#include "engine/core/world.h"
#include "game/core/make_singleton.h"
#include "game/missions/levels_controller.h"
#include "game/player/player_controller.h"

namespace nr::game {

NR_REGISTER_COMPONENT(GameController)

void GameController::reflect(TypeBuilder<GameController>& t) {
  using G = GameController;
  t.field("m_playerController", &G::m_playerController);
  t.field("Player", &G::Player);
  t.field("fpsCamera", &G::fpsCamera);
  t.field("ammoPrefabs", &G::ammoPrefabs);
  t.field("simpleEnemyAnimator", &G::simpleEnemyAnimator);
  t.field("crouchEnemyAnimator", &G::crouchEnemyAnimator);
  t.field("m_levelController", &G::m_levelController);
}

void GameController::awake() {
  m_levelController = object().get_component_in_children<LevelsController>(true);
  MakeSingleton(false, true);
}

void GameController::MakeSingleton(bool shouldUsePreviousObject, bool shouldDestroyOnLoad) {
  make_singleton(instance, *this, shouldUsePreviousObject, shouldDestroyOnLoad);
}

}  // namespace nr::game
