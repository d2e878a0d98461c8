#include "game/player/player_controller.h"

namespace nr::game {

NR_REGISTER_COMPONENT(PlayerController)

}  // namespace nr::game
