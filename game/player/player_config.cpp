// PlayerConfig: a task's start picks, places and shows its body.
#include "game/player/player_config.h"

#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "game/combat/levels_ui_manager.h"
#include "game/core/game_controller.h"
#include "game/player/player_controller.h"

namespace nr::game {

NR_REGISTER_COMPONENT(PlayerConfig)

void PlayerConfig::check_data(std::vector<std::string>& problems) const {
  if (hasPlayerStartingPoint && object().child_count() == 0)
    problems.push_back("hasPlayerStartingPoint is set but the object has no child to serve as the starting point");
  // The scene's game controller holds the roster; it sits on this task's tree (above the level
  // controller, which it finds among its own descendants).
  const GameController* gc = object().get_component_in_parent<GameController>(true);
  // The parent search is tried first and the whole tree under the root is the fallback. If neither
  // finds a controller, or it has no roster set, the name check below is skipped and no problem is
  // reported.
  if (!gc) gc = object().root().get_component_in_children<GameController>(true);
  const PlayerController* roster = gc ? gc->m_playerController.get() : nullptr;
  if (roster && roster->getVehicleIndex(m_playerName) < 0)
    problems.push_back(std::string("m_playerName: the roster (") + roster->object().path() + ") has no body " +
                       player_name_text(m_playerName));
}

// The order matters: the roster's index is set first, because SetPlayerStartingPoint and
// LockVehicles both act on whatever entry is current at that moment.
void PlayerConfig::on_enable() {
  log::info("this:{} (PlayerConfig)", object().name());
  gameControllerInstance = GameController::instance;
  GameController* gc = gameControllerInstance.get();
  if (!gc) return;
  m_playerController = gc->m_playerController;
  m_levelUIManager = LevelsUIManager::instance;
  PlayerController* roster = m_playerController.get();
  if (!roster) {
    log::warn("{} (PlayerConfig): the game controller has no roster; the body is not changed", object().path());
    return;
  }
  roster->currentVehicleNo = roster->getVehicleIndex(m_playerName);
  // The index has already been written, so a failed lookup leaves the roster with no current body,
  // and bodies shown earlier stay shown.
  if (roster->currentVehicleNo < 0) {
    log::warn("{} (PlayerConfig): the roster has no body {}; no body is placed or shown", object().path(),
              player_name_text(m_playerName));
    return;
  }
  if (hasPlayerStartingPoint) {
    if (GameObject* spot = object().child(0)) {
      playerTransform = spot;
      // The body is moved before LockVehicles shows it, so it becomes active already standing at
      // the starting point. A body already in play is moved as well, since only LockVehicles skips
      // active ones.
      roster->SetPlayerStartingPoint(spot);
    } else {
      log::warn("{} (PlayerConfig): no starting point child; the body stays where it is", object().path());
    }
  }
  roster->LockVehicles();
}

}  // namespace nr::game
