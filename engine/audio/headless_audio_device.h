// HeadlessAudioDevice: the device of tests and headless runs. Each frame it mixes as many
// samples as the frame lasted (unscaled time: audio runs on while game time is paused), so the
// audio clock follows the frames exactly. A test can stall it, as a sound card whose callback
// stops coming: nothing is mixed and the clock stands still; once released the clock goes on
// from where it stood, without a jump.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/audio/audio_device.h"

namespace nr {

class HeadlessAudioDevice final : public AudioDevice {
 public:
  explicit HeadlessAudioDevice(int sample_rate = 44100, size_t block_frames = 1024);

  const char* device_name() const override { return "headless"; }
  int sample_rate() const override { return rate_; }
  void start(Mixer& mixer) override { mixer_ = &mixer; }
  void stop() override { mixer_ = nullptr; }
  void frame(const Time& time) override;

  void set_stalled(bool stalled) { stalled_ = stalled; rebase_ = true; }
  bool stalled() const { return stalled_; }
  // Receives every mixed block (interleaved stereo), for tests and level meters.
  void set_sink(std::function<void(const float* samples, size_t frames)> sink) { sink_ = std::move(sink); }
  // Mixes `frames` now, in blocks, whatever the frame clock says (stalled or not).
  void pump(size_t frames);

  // A frame that is longer than this is taken as a stall of the process: the clock skips it
  // rather than mixing a long catch-up.
  static constexpr double kMaxCatchUpSeconds = 1.0;

 private:
  int rate_;
  Mixer* mixer_ = nullptr;
  std::vector<float> block_;
  std::function<void(const float*, size_t)> sink_;
  bool stalled_ = false;
  bool rebase_ = true;
  double base_time_ = 0;      // unscaled time at which the clock stood at base_samples_
  uint64_t base_samples_ = 0;
};

}  // namespace nr
