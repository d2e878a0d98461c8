/*
 * Registers Game and includes the full types behind its references.
 */
#include "game/core/game.h"

#include "game/core/controller.h"
#include "game/core/model.h"
#include "game/core/view.h"

namespace nr::game {

NR_REGISTER_COMPONENT(Game)

}  // namespace nr::game
