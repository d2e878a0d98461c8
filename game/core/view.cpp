/*
 * Registers View and brings in the full type of its level container.
 */
#include "game/core/view.h"

#include "game/core/levels.h"

namespace nr::game {

NR_REGISTER_COMPONENT(View)

}  // namespace nr::game
