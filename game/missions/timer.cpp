#include "game/missions/timer.h"

namespace nr::game {

NR_REGISTER_COMPONENT(Timer)

}  // namespace nr::game
