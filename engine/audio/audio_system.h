// AudioSystem: the audio service of a world. It owns the clip library, the mixer and the output
// device, keeps the listener's volume and pause, and moves the 3D part of every source with the
// listener each frame before the device mixes.
//
// The rules of audio in this engine (the common component engine's, written down here):
// - Clips are data/audio/<name>.wav (16-bit PCM), read once; scene data names them (ClipRef).
// - A source (AudioSource) plays one clip of its own at a time, plus any number of one-shots
//   over it. Volume is 0..1 (clamped), pitch -3..3 (negative plays backwards, 0 holds), stereo
//   pan -1..1, spatial blend 0 (plain stereo) .. 1 (placed by position: 1/distance roll-off
//   between the source's min and max distance, panned by the direction from the listener).
//   Changing volume, pitch or pan changes the one-shots that are sounding as well.
// - play() restarts the clip from its start (or resumes it when paused); a paused source holds
//   its clip and one-shots; stop() ends both. Mute silences a source that keeps playing, so a
//   muted loop resumes audibly where it is. is_playing is true while the clip or a one-shot is
//   sounding or a scheduled start is waiting, and false while paused.
// - A source that is disabled, or whose object is inactive, cannot play (a warning, once per
//   source); disabling it or deactivating its object stops it; enabling it again with
//   play_on_awake set (the default) starts its clip again.
// - The audio clock (dsp_time) is seconds of samples mixed, a float64: it follows the frames in
//   a headless run (unscaled time: it runs on while game time is paused) and the sound card's
//   callbacks in a window, never the wall clock. play_scheduled(t) starts a clip on the exact
//   sample of t; a time already mixed starts it at once.
// - The listener: a global volume 0..1 over every source, and a pause that holds every voice
//   while the clock runs on. The AudioListener component places the ear for 3D sources (the
//   latest one enabled); without one, 3D sources play as plain stereo.
// - All of it is main-thread API. The device may mix on another thread; lock_mixer() is the
//   only way to the mixer and takes the device's lock (see audio_device.h).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_library.h"
#include "engine/audio/mixer.h"
#include "engine/core/service.h"

namespace nr {

class AudioSource;
class AudioListener;
class World;

struct AudioSystemOptions {
  std::unique_ptr<AudioDevice> device{};  // null: a HeadlessAudioDevice at 44100 Hz
  std::string clip_folder{};              // empty: <data dir>/audio
  bool preload = true;                    // read every clip of the folder at once
  uint32_t max_channels = 1024;           // sources with a channel at the same time
  uint32_t max_voices = 128;              // clips and one-shots sounding at the same time
};

class AudioSystem final : public Service {
 public:
  explicit AudioSystem(World& world, AudioSystemOptions options = {});
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // The world's audio service, or null.
  static AudioSystem* of(const World& world);
  // The world's audio clock; 0 (a clock that never moves) without an audio service.
  static double clock(const World& world);

  const char* service_name() const override { return "AudioSystem"; }
  void after_update(World& world) override;

  // The audio clock in seconds and in samples.
  double dsp_time() const { return mixer_.clock_seconds(); }
  uint64_t samples_mixed() const { return mixer_.samples_mixed(); }
  int sample_rate() const { return mixer_.sample_rate(); }

  float listener_volume() const { return listener_volume_; }
  void set_listener_volume(float volume);  // clamped to 0..1; a value that is not finite is ignored
  bool listener_paused() const { return listener_paused_; }
  void set_listener_paused(bool paused);

  // Every clip that started sounding, numbered from the first: the play-tests' ear. The newest
  // kRecentStarts are kept (a fixed ring: recording costs no allocation).
  struct Start {
    const AudioClip* clip = nullptr;  // the library keeps its clips for the process
    double dsp_time = 0;
    bool one_shot = false;
  };
  static constexpr size_t kRecentStarts = 256;
  uint64_t start_count() const { return start_count_; }
  // Start number `n`, or null once it has left the ring (or before it happened).
  const Start* start(uint64_t n) const;
  // Sources playing, their clip and place in it, and the latest starts.
  JsonValue dump_state() const override;

  AudioLibrary& library() { return library_; }
  AudioDevice& device() { return *device_; }
  template <class D>
  D* device_as() { return dynamic_cast<D*>(device_.get()); }

  // The mixer, locked against the device's thread for as long as the guard lives. Keep it short.
  class MixerLock {
   public:
    explicit MixerLock(AudioSystem& s) : s_(s) { s_.device_->lock(); }
    ~MixerLock() { s_.device_->unlock(); }
    MixerLock(const MixerLock&) = delete;
    MixerLock& operator=(const MixerLock&) = delete;
    Mixer* operator->() const { return &s_.mixer_; }
    Mixer& operator*() const { return s_.mixer_; }

   private:
    AudioSystem& s_;
  };
  MixerLock lock_mixer() { return MixerLock(*this); }

 private:
  friend class AudioSource;
  friend class AudioListener;
  // Enabled sources and listeners register themselves; they leave before they go away.
  void add_source(AudioSource& s);
  void remove_source(AudioSource& s);
  void add_listener(AudioListener& l);
  void remove_listener(AudioListener& l);
  void update_spatial();
  void note_start(const AudioClip& clip, bool one_shot, double dsp_time);

  std::unique_ptr<AudioDevice> device_;
  Mixer mixer_;
  AudioLibrary library_;
  float listener_volume_ = 1;
  bool listener_paused_ = false;
  std::vector<AudioSource*> sources_;
  std::vector<AudioListener*> listeners_;
  std::array<Start, kRecentStarts> starts_{};
  uint64_t start_count_ = 0;
};

}  // namespace nr
