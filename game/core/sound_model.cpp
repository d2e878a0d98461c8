/*
 * Registers SoundModel and brings in the full type of its audio sources.
 */
#include "game/core/sound_model.h"

#include "engine/audio/audio_source.h"

namespace nr::game {

NR_REGISTER_COMPONENT(SoundModel)

}  // namespace nr::game
