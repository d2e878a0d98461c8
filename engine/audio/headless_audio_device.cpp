// HeadlessAudioDevice: frame-matched mixing on the main thread.
#include "engine/audio/headless_audio_device.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/mixer.h"
#include "engine/time/time.h"

namespace nr {

HeadlessAudioDevice::HeadlessAudioDevice(int sample_rate, size_t block_frames)
    : rate_(std::clamp(sample_rate, 1000, 384000)), block_(2 * std::max<size_t>(block_frames, 1)) {}

void HeadlessAudioDevice::pump(size_t frames) {
  if (!mixer_) return;
  const size_t block = block_.size() / 2;
  while (frames > 0) {
    size_t n = std::min(frames, block);
    mixer_->mix(block_.data(), n);
    if (sink_) sink_(block_.data(), n);
    frames -= n;
  }
}

void HeadlessAudioDevice::frame(const Time& time) {
  if (!mixer_ || stalled_) return;
  const double now = time.unscaled_time;
  if (rebase_) {
    // The first frame, and the first after a stall, count from this frame's start.
    base_time_ = now - double(time.unscaled_delta_time);
    base_samples_ = mixer_->samples_mixed();
    rebase_ = false;
  }
  const uint64_t mixed = mixer_->samples_mixed();
  const double target = double(base_samples_) + std::floor((now - base_time_) * rate_ + 0.5);
  if (!(target > double(mixed))) return;
  const double behind = target - double(mixed);
  if (behind > kMaxCatchUpSeconds * rate_) {
    // Mix what a sound card would have buffered at most, and count on from here.
    pump(size_t(kMaxCatchUpSeconds * rate_));
    base_time_ = now;
    base_samples_ = mixer_->samples_mixed();
    return;
  }
  pump(size_t(behind));
}

}  // namespace nr
