// ReplayAudioDevice: a silent device whose clock moves as the recorded run's did. After frame k
// it has mixed exactly the samples the recorded clock showed as frame k+1 began, so whatever is
// paced on the audio clock (automatic fire) falls on the same frames again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/audio/audio_device.h"

namespace nr {

class ReplayAudioDevice final : public AudioDevice {
 public:
  ReplayAudioDevice(std::vector<uint64_t> samples_at_frame_start, int sample_rate = 44100)
      : at_start_(std::move(samples_at_frame_start)), rate_(sample_rate) {}

  const char* device_name() const override { return "replay"; }
  int sample_rate() const override { return rate_; }
  void start(Mixer& mixer) override { mixer_ = &mixer; }
  void stop() override { mixer_ = nullptr; }
  void frame(const Time& time) override;

 private:
  std::vector<uint64_t> at_start_;
  int rate_;
  Mixer* mixer_ = nullptr;
  size_t frame_ = 0;
  std::vector<float> block_ = std::vector<float>(2 * 1024);
};

}  // namespace nr
