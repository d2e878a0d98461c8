/*
 * Registers Model and includes the five record classes its header only forward-declares.
 */
#include "game/core/model.h"

#include "game/core/general_model.h"
#include "game/core/hint_model.h"
#include "game/core/level_model.h"
#include "game/core/sound_model.h"
#include "game/core/ui_model.h"

namespace nr::game {

NR_REGISTER_COMPONENT(Model)

}  // namespace nr::game
