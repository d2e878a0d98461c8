// SdlAudioDevice: the sound card, through SDL2's audio: SDL's callback thread asks for samples
// and the device has the engine's mixer render them into the stream, in interleaved stereo
// float at the rate it was opened with (SDL converts to whatever the card takes). The audio
// clock is the mixer's count of samples mixed, so it moves with the card, never with the wall
// clock. lock()/unlock() are SDL's device lock, which the callback runs inside.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/audio_device.h"

namespace nr {

class SdlAudioDevice final : public AudioDevice {
 public:
  // Opens the default output (the dummy driver under SDL_AUDIODRIVER=dummy). Null, with the
  // reason in `error`, when there is no sound output; the game then runs on a headless device.
  static std::unique_ptr<SdlAudioDevice> open(std::string& error, int sample_rate = 44100, int buffer_frames = 1024);
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  const char* device_name() const override { return name_.c_str(); }
  int sample_rate() const override { return rate_; }
  void start(Mixer& mixer) override;
  void stop() override;
  void frame(const Time&) override {}
  void lock() override;
  void unlock() override;

  // Holds the output (the game is in the background): no callbacks, so the clock stands still.
  void set_paused(bool paused);
  bool paused() const { return paused_; }
  // Frames handed to the card so far (silence before start() included).
  uint64_t frames_delivered() const { return delivered_.load(std::memory_order_acquire); }

 private:
  SdlAudioDevice() = default;
  static void callback(void* self, uint8_t* stream, int bytes);

  uint32_t device_ = 0;
  int rate_ = 44100;
  std::string name_;
  Mixer* mixer_ = nullptr;  // touched by the callback only under the device lock
  bool started_ = false;
  bool paused_ = false;
  bool audio_up_ = false;
  std::atomic<uint64_t> delivered_{0};
};

}  // namespace nr
