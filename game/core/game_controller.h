// GameController: the small hub of the task-based scenes (and of the scene-hub levels, whose
// weapon code reaches the first-person camera through it), reached through the process-wide
// `instance`. The newest one created always takes over `instance`; each scene holds its own.
//
// Scene fields: m_playerController (the roster), Player, fpsCamera (the first-person camera),
// ammoPrefabs (ammunition pick-up templates), simpleEnemyAnimator, crouchEnemyAnimator.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/template_ref.h"
#include "game/core/game_elements.h"

namespace nr::game {

class PlayerController;
class LevelsController;

class GameController : public Component {
  NR_COMPONENT(GameController, Component)
 public:
  static inline Ref<GameController> instance;

  Ref<PlayerController> m_playerController;
  Ref<GameObject> Player;
  Ref<GameObject> fpsCamera;
  std::vector<TemplateRef> ammoPrefabs;
  std::string simpleEnemyAnimator;
  std::string crouchEnemyAnimator;
  Ref<LevelsController> m_levelController;

  static void reflect(TypeBuilder<GameController>& t);
  void awake() override;
  void MakeSingleton(bool shouldUsePreviousObject, bool shouldDestroyOnLoad);
};

}  // namespace nr::game
