// GameController: the small hub of the task-based scenes (and of the scene-hub levels, whose
// weapon code reaches the first-person camera through it), reached through the process-wide
// `instance`. The newest one created always takes over `instance`; each scene holds its own.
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

  NR_FIELD(Ref<PlayerController>, m_playerController, "the body roster");
  NR_FIELD(Ref<GameObject>, Player, "the player's object");
  NR_FIELD(Ref<GameObject>, fpsCamera, "the first-person camera");
  NR_FIELD(std::vector<TemplateRef>, ammoPrefabs, "ammunition pick-up templates");
  NR_FIELD(std::string, simpleEnemyAnimator, "the standing enemies' animator");
  NR_FIELD(std::string, crouchEnemyAnimator, "the crouching enemies' animator");
  NR_FIELD(Ref<LevelsController>, m_levelController, "the task-based level controller");

  void awake() override;
  void MakeSingleton(bool shouldUsePreviousObject, bool shouldDestroyOnLoad);
};

}  // namespace nr::game
