#include "game/missions/level_controller.h"

namespace nr::game {

NR_REGISTER_COMPONENT(LevelController)

}  // namespace nr::game
