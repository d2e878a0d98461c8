#include "game/audio/sound_controller.h"

namespace nr::game {

NR_REGISTER_COMPONENT(SoundController)

}  // namespace nr::game
