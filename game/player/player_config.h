// PlayerConfig: a task's choice of body. When its task object becomes active it makes the named
// body the roster's current one, places it at the task's starting point and hides the others.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"
#include "game/player/player_name.h"

namespace nr::game {

class PlayerController;
class GameController;
class LevelsUIManager;

// In a scene: on a task object of a task-based level. With hasPlayerStartingPoint its first
// child is the starting point (position and heading) the body is moved to; the roster must hold
// the body it names (the checker reports one it lacks). The objective text and the three UI
// flags are notes for designers; the game does not read them.
class PlayerConfig : public Component {
  NR_COMPONENT(PlayerConfig, Component)
 public:
  NR_FIELD(PlayerName, m_playerName, "the body this task uses") = PlayerName::none;
  NR_FIELD(bool, hasPlayerStartingPoint, "place the body at this object's first child when the task starts") = false;
  NR_FIELD(Ref<GameObject>, playerTransform, "state: the starting point (the first child)");
  NR_FIELD(Ref<PlayerController>, m_playerController, "state: the roster, from the game controller");
  NR_FIELD(Ref<GameController>, gameControllerInstance, "state: the scene's game controller");
  NR_FIELD(bool, shouldShowText, "the task shows an objective text (not read by the game)") = true;
  NR_FIELD(std::string, objectiveText, "the task's objective text (not read by the game)") = "RESCUE HOSTAGES";
  NR_FIELD(bool, hasRocketUI, "the task offers the rocket controls (not read by the game)") = false;
  NR_FIELD(bool, hasGrenadeUI, "the task offers the grenade controls (not read by the game)") = false;
  NR_FIELD(bool, hasGunUI, "the task offers the gun controls (not read by the game)") = true;
  NR_FIELD(Ref<LevelsUIManager>, m_levelUIManager, "state: the weapon controls");

  void check_data(std::vector<std::string>& problems) const override;
  void on_enable() override;
};

}  // namespace nr::game
