#include "game/missions/hint_controller.h"

namespace nr::game {

NR_REGISTER_COMPONENT(HintController)

}  // namespace nr::game
