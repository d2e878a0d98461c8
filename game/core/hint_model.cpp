/*
 * Registers HintModel and brings in the full type of its text references.
 */
#include "game/core/hint_model.h"

#include "engine/ui/text.h"

namespace nr::game {

NR_REGISTER_COMPONENT(HintModel)

}  // namespace nr::game
