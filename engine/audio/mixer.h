// Mixer: turns every playing voice into interleaved stereo float samples, knowing nothing of
// devices, threads or components. The audio clock is the number of frames it has mixed.
//
// Channels and voices:
// - A channel is what a source sets: volume, pitch, stereo pan, mute, pause, and the 3D part
//   (spatial blend, distance attenuation and direction pan, worked out by the audio service).
// - A voice plays one clip on one channel: from an offset, looping or not, with a volume factor
//   of its own (a one-shot's), starting at once or on an exact sample of the audio clock. A
//   channel has any number of voices; stopping or removing the channel ends them all.
//
// What a voice sounds like, for a frame of its clip at position p (in clip frames):
//   sample = linear interpolation between frames floor(p) and floor(p) + 1 (a looping voice
//            wraps to frame 0; past the last frame a voice holds the last one)
//   gain   = channel volume x listener volume x voice factor x (1 + (attenuation - 1) x blend)
//   pan    = channel pan + (direction pan - channel pan) x blend; left x min(1, 1 - pan),
//            right x min(1, 1 + pan), so a centred source plays at full gain on both sides
//   p moves on by pitch x clip rate / output rate per output frame (negative pitch plays
//            backwards; pitch 0 holds the voice where it is)
// A muted channel, or a gain of 0, is silent but its voices move on as if heard. A paused channel
// holds its voices; a paused listener holds every voice and mixes silence. The mix is clamped
// to -1..1. A voice that is not looping ends after its last frame and frees itself.
//
// Threads: every call must be serialised by the caller. The audio service and the device do
// that (AudioDevice::lock); samples_mixed() alone may be read from any thread at any time.
// Nothing here allocates after construction: pools are sized up front and a full pool refuses
// a new channel or voice (counted in refused()).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace nr {

template <class Tag>
struct MixerHandle {
  static constexpr uint32_t kNone = UINT32_MAX;
  uint32_t index = kNone;
  uint32_t generation = 0;
  explicit operator bool() const { return index != kNone; }
  friend bool operator==(const MixerHandle&, const MixerHandle&) = default;
};
using ChannelId = MixerHandle<struct ChannelTag>;
using VoiceId = MixerHandle<struct VoiceTag>;

struct ChannelParams {
  float volume = 1;         // 0..1
  float pitch = 1;          // -3..3
  float pan = 0;            // -1 (left) .. 1 (right)
  float spatial_blend = 0;  // 0 plays as set here, 1 fully by position
  float attenuation = 1;    // 0..1, the distance gain from the listener
  float spatial_pan = 0;    // -1..1, the direction of the source from the listener
  bool mute = false;
  bool paused = false;
};

struct VoiceParams {
  const AudioClip* clip = nullptr;  // must outlive the voice (the library keeps its clips)
  double offset = 0;                // seconds into the clip
  bool loop = false;
  float volume_scale = 1;           // 0 or more; anything else plays silent
  uint64_t start_sample = 0;        // on the audio clock; one already mixed means at once
};

struct MixerConfig {
  int sample_rate = 44100;
  uint32_t max_channels = 1024;
  uint32_t max_voices = 128;
};

class Mixer {
 public:
  explicit Mixer(MixerConfig config = {});
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  int sample_rate() const { return rate_; }
  // Frames mixed so far: the audio clock in samples.
  uint64_t samples_mixed() const { return clock_.load(std::memory_order_acquire); }
  double clock_seconds() const { return double(samples_mixed()) / double(rate_); }

  // ---- channels. Values out of range are clamped; values that are not finite take the default.
  ChannelId add_channel(const ChannelParams& params = {});
  void remove_channel(ChannelId id);
  void set_channel(ChannelId id, const ChannelParams& params);
  bool channel_valid(ChannelId id) const;
  // Voices on the channel that are playing or waiting for their start.
  int channel_voices(ChannelId id) const;
  void stop_channel(ChannelId id);

  // ---- voices
  VoiceId play(ChannelId channel, const VoiceParams& params);
  void stop(VoiceId id);
  bool active(VoiceId id) const;  // playing or waiting for its start
  bool pending(VoiceId id) const;  // waiting for its scheduled start
  double voice_time(VoiceId id) const;  // seconds into its clip; 0 for a voice that has ended
  void set_voice_time(VoiceId id, double seconds);
  void set_voice_loop(VoiceId id, bool loop);

  // ---- the listener
  void set_master(float volume, bool paused);
  float master_volume() const { return master_volume_; }
  bool master_paused() const { return master_paused_; }

  // Mixes the next `frames` frames into `out` (2 x frames floats, overwritten) and moves the
  // audio clock on by `frames`.
  void mix(float* out, size_t frames);

  size_t live_voices() const { return live_.size(); }
  size_t live_channels() const { return channels_.size() - free_channels_.size(); }
  // Channels and voices refused because their pool was full.
  uint64_t refused() const { return refused_; }

 private:
  struct Channel {
    ChannelParams params;
    uint32_t generation = 1;
    int voices = 0;
    bool used = false;
  };
  struct Voice {
    const float* data = nullptr;
    size_t frames = 0;
    int channels = 1;
    int clip_rate = 0;
    double pos = 0;
    double base_step = 1;
    float scale = 1;
    uint64_t start = 0;
    uint32_t channel = 0;
    uint32_t generation = 1;
    uint32_t live_slot = 0;
    bool loop = false;
    bool used = false;
  };

  Channel* find(ChannelId id);
  const Channel* find(ChannelId id) const;
  Voice* find(VoiceId id);
  const Voice* find(VoiceId id) const;
  void release_voice(uint32_t index);
  // Renders one voice into the block; true when it has ended.
  bool render(Voice& v, float* out, size_t frames, uint64_t block_start);

  int rate_;
  std::vector<Channel> channels_;
  std::vector<uint32_t> free_channels_;
  std::vector<Voice> voices_;
  std::vector<uint32_t> free_voices_;
  std::vector<uint32_t> live_;  // indexes of the voices in use, in no order
  std::atomic<uint64_t> clock_{0};
  float master_volume_ = 1;
  bool master_paused_ = false;
  uint64_t refused_ = 0;
};

}  // namespace nr
