/*
 * Registers UIModel and brings in the full type of its sliders.
 */
#include "game/core/ui_model.h"

#include "engine/ui/slider.h"

namespace nr::game {

NR_REGISTER_COMPONENT(UIModel)

}  // namespace nr::game
