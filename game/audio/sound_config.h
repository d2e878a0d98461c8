// SoundConfig: one registered audio source and its volume at full player volume, as the sound
// manager's registries hold them.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/ref.h"
#include "engine/reflect/record.h"
#include "engine/reflect/ref_codec.h"

namespace nr::game {

struct SoundConfig {
  NR_RECORD(SoundConfig)
  NR_FIELD(Ref<AudioSource>, m_AudioSource, "the registered source");
  NR_FIELD(float, maxVolume, "its volume at full player volume") = 1.0f;
};

}  // namespace nr::game
