#include "game/player/player_change.h"

namespace nr::game {

NR_REGISTER_COMPONENT(PlayerChange)

}  // namespace nr::game
