#include "game/combat/levels_ui_manager.h"

namespace nr::game {

NR_REGISTER_COMPONENT(LevelsUIManager)

}  // namespace nr::game
