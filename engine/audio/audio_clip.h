// AudioClip: one sound in memory, its samples as floats in -1..1 (interleaved when stereo),
// shared read-only between the library, the sources that name it and the mixer's voices.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace nr {

class AudioClip {
 public:
  // Checks what the mixer relies on: 1 or 2 channels, a sample rate of 1000..384000 Hz, at least
  // one frame, whole frames, finite samples. Null with `error` set when any of it fails.
  static std::shared_ptr<const AudioClip> make(std::string name, int channels, int sample_rate,
                                               std::vector<float> samples, std::string* error = nullptr);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int sample_rate() const { return sample_rate_; }
  const std::vector<float>& samples() const { return samples_; }
  size_t frames() const { return samples_.size() / size_t(channels_); }
  // Seconds.
  double length() const { return double(frames()) / double(sample_rate_); }

 private:
  AudioClip(std::string name, int channels, int sample_rate, std::vector<float> samples)
      : name_(std::move(name)), channels_(channels), sample_rate_(sample_rate), samples_(std::move(samples)) {}

  std::string name_;
  int channels_;
  int sample_rate_;
  std::vector<float> samples_;
};

}  // namespace nr
