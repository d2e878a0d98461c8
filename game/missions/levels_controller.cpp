#include "game/missions/levels_controller.h"

#include "engine/core/game_object.h"
#include "game/combat/levels_ui_manager.h"

namespace nr::game {

NR_REGISTER_COMPONENT(LevelsController)

int LevelsController::totalLevels() const { return int(object().child_count()); }

}  // namespace nr::game
