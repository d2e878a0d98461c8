// AudioClip: the checks a clip passes before any voice may play it.
#include "engine/audio/audio_clip.h"

#include <cmath>

namespace nr {

// Builds a clip only after its format and samples pass every check, so code holding one need not
// test them again; the first failure ends the checks.
std::shared_ptr<const AudioClip> AudioClip::make(std::string name, int channels, int sample_rate,
                                                 std::vector<float> samples, std::string* error) {
  auto fail = [&](std::string what) -> std::shared_ptr<const AudioClip> {
    if (error) *error = std::move(what);
    return nullptr;
  };
  // Comes before the remainder below, which would divide by zero for 0 channels.
  if (channels != 1 && channels != 2) return fail("clips have 1 or 2 channels, not " + std::to_string(channels));
  if (sample_rate < 1000 || sample_rate > 384000)
    return fail("sample rate " + std::to_string(sample_rate) + " Hz is outside 1000..384000");
  // Zero samples would pass the whole-frame test.
  if (samples.empty()) return fail("the clip has no samples");
  // Five samples in stereo leave half a frame over.
  if (samples.size() % size_t(channels) != 0) return fail("the samples do not make whole frames");
  for (float s : samples)
    if (!std::isfinite(s)) return fail("the clip has a sample that is not a finite number");
  return std::shared_ptr<const AudioClip>(new AudioClip(std::move(name), channels, sample_rate, std::move(samples)));
}

}  // namespace nr
