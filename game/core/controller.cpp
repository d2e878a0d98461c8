/*
 * Registers Controller as a component; the includes supply the full types that its header only
 * forward-declares.
 */
#include "game/core/controller.h"

#include "game/audio/sound_controller.h"
#include "game/core/general_controller.h"
#include "game/missions/hint_controller.h"
#include "game/missions/level_controller.h"
#include "game/player/camera_controller.h"
#include "game/player/player_change.h"

namespace nr::game {

NR_REGISTER_COMPONENT(Controller)

}  // namespace nr::game
