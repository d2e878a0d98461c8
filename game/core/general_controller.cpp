#include "game/core/general_controller.h"

namespace nr::game {

NR_REGISTER_COMPONENT(GeneralController)

}  // namespace nr::game
