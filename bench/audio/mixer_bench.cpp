// The mixer's cost per second of audio with 32 voices, against the baseline of a plain loop
// that sums 32 ready-made buffers into a stereo block with one gain each. Both mix 44100 Hz in
// blocks of 512 frames, as a sound card's callback asks for them. The ratio of the two times is
// what the mixer's interpolation, pitch, pan, loop and end handling cost over bare summing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/mixer.h"

namespace {

constexpr int kRate = 44100;
constexpr size_t kBlock = 512;
constexpr int kVoices = 32;

std::vector<float> noise(size_t n, uint32_t seed) {
  std::vector<float> v(n);
  for (auto& s : v) {
    seed = seed * 1664525u + 1013904223u;
    s = float(int32_t(seed >> 8) - (1 << 23)) / float(1 << 24);
  }
  return v;
}

// One second of audio through the mixer. `clip_rate` 44100 with pitch 1 is the cheapest case
// (a step of exactly one frame); the game's clips are 22050 Hz, a step of 0.5; `spread` gives
// every voice a pitch of its own, as engines and shots have.
void mixer_second(benchmark::State& state, int clip_rate, bool spread) {
  nr::Mixer m({kRate, 64, 64});
  std::vector<std::shared_ptr<const nr::AudioClip>> clips;
  for (int i = 0; i < kVoices; ++i) {
    clips.push_back(nr::AudioClip::make("c", 1, clip_rate, noise(size_t(clip_rate) * 2, uint32_t(i + 1))));
    nr::ChannelParams p;
    p.volume = 0.5f;
    p.pan = -1 + 2.0f * float(i) / kVoices;
    p.pitch = spread ? 0.8f + 0.4f * float(i) / kVoices : 1.0f;
    m.play(m.add_channel(p), {clips.back().get(), 0.01 * i, true, 1, 0});
  }
  std::vector<float> out(2 * kBlock);
  for (auto _ : state) {
    for (size_t done = 0; done < size_t(kRate); done += kBlock) {
      m.mix(out.data(), kBlock);
      benchmark::DoNotOptimize(out.data());
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kRate);
  state.counters["voices"] = double(m.live_voices());
}

void BM_Mixer32Voices_SameRate(benchmark::State& s) { mixer_second(s, kRate, false); }
void BM_Mixer32Voices_GameClips22050(benchmark::State& s) { mixer_second(s, 22050, false); }
void BM_Mixer32Voices_EachItsOwnPitch(benchmark::State& s) { mixer_second(s, 22050, true); }

// The baseline: 32 buffers already at the output rate, summed with a gain per side.
void BM_PlainSum32Buffers(benchmark::State& state) {
  std::vector<std::vector<float>> bufs;
  std::vector<float> gl, gr;
  for (int i = 0; i < kVoices; ++i) {
    bufs.push_back(noise(size_t(kRate), uint32_t(i + 1)));
    float pan = -1 + 2.0f * float(i) / kVoices;
    gl.push_back(0.5f * std::fmin(1.0f, 1 - pan));
    gr.push_back(0.5f * std::fmin(1.0f, 1 + pan));
  }
  std::vector<float> out(2 * kBlock);
  for (auto _ : state) {
    for (size_t done = 0; done + kBlock <= size_t(kRate); done += kBlock) {
      for (auto& o : out) o = 0;
      for (int v = 0; v < kVoices; ++v) {
        const float* b = bufs[size_t(v)].data() + done;
        for (size_t k = 0; k < kBlock; ++k) {
          out[2 * k] += b[k] * gl[size_t(v)];
          out[2 * k + 1] += b[k] * gr[size_t(v)];
        }
      }
      benchmark::DoNotOptimize(out.data());
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kRate);
}

}  // namespace

BENCHMARK(BM_PlainSum32Buffers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Mixer32Voices_SameRate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Mixer32Voices_GameClips22050)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Mixer32Voices_EachItsOwnPitch)->Unit(benchmark::kMicrosecond);
