// SoundConfig: one registered audio source and its volume at full player volume, as the sound
// manager's registries hold them.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/ref.h"
#include "engine/reflect/record.h"
#include "engine/reflect/ref_codec.h"

namespace nr::game {

struct SoundConfig {
  Ref<AudioSource> m_AudioSource;
  float maxVolume = 1.0f;

  static void reflect(RecordBuilder<SoundConfig>& r) {
    r.field("m_AudioSource", &SoundConfig::m_AudioSource);
    r.field("maxVolume", &SoundConfig::maxVolume);
  }
};

}  // namespace nr::game
