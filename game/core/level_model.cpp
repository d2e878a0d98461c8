/*
 * Registers LevelModel and includes the classes its references point to.
 */
#include "game/core/level_model.h"

#include "engine/anim/animator.h"
#include "engine/ui/text.h"
#include "game/missions/level_view.h"

namespace nr::game {

NR_REGISTER_COMPONENT(LevelModel)

}  // namespace nr::game
