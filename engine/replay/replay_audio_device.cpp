/*
 * Advances the mixer in silence, dropping what it mixes, until its count meets the recorded
 * reading for the next frame.
 */
#include "engine/replay/replay_audio_device.h"

#include <algorithm>

#include "engine/audio/mixer.h"

namespace nr {

void ReplayAudioDevice::frame(const Time&) {
  const size_t next = ++frame_;
  if (!mixer_ || next >= at_start_.size()) return;
  const uint64_t base = at_start_.front();
  while (mixer_->samples_mixed() < at_start_[next] - base) {
    // Needing 2000 samples gives a block of 1024, then one of 976.
    const size_t n = size_t(std::min<uint64_t>(block_.size() / 2, at_start_[next] - base - mixer_->samples_mixed()));
    mixer_->mix(block_.data(), n);
  }
}

}  // namespace nr
