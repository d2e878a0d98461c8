/*
 * Registers GeneralModel and brings in the full types its header only forward-declares.
 */
#include "game/core/general_model.h"

#include "engine/anim/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/missions/timer.h"

namespace nr::game {

NR_REGISTER_COMPONENT(GeneralModel)

}  // namespace nr::game
