// SdlAudioDevice: SDL's audio device feeding from the mixer.
#include "engine/device/sdl_audio_device.h"

#include <SDL.h>

#include <cstring>

#include "engine/audio/mixer.h"
#include "engine/log/log.h"

namespace nr {

// An early return destroys `d`, and the destructor undoes only what `audio_up_` and `device_`
// record as done.
std::unique_ptr<SdlAudioDevice> SdlAudioDevice::open(std::string& error, int sample_rate, int buffer_frames) {
  std::unique_ptr<SdlAudioDevice> d(new SdlAudioDevice());
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("cannot start SDL audio: ") + SDL_GetError();
    return nullptr;
  }
  d->audio_up_ = true;
  SDL_AudioSpec want{};
  want.freq = sample_rate > 0 ? sample_rate : 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  // SDL keeps this in 16 bits. A count outside 1 to 32768 becomes 1024 before the cast can cut it.
  want.samples = Uint16(buffer_frames > 0 && buffer_frames <= 32768 ? buffer_frames : 1024);
  want.callback = &SdlAudioDevice::callback;
  // The raw pointer stays good when the unique_ptr is handed to the caller, because the object
  // itself does not move.
  want.userdata = d.get();
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to the card's format, so the mixer's rate is exact.
  d->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (d->device_ == 0) {
    error = std::string("cannot open the sound output: ") + SDL_GetError();
    return nullptr;
  }
  d->rate_ = want.freq;
  const char* driver = SDL_GetCurrentAudioDriver();
  d->name_ = std::string("sdl:") + (driver ? driver : "?");
  log::info("sound output on the {} driver at {} Hz", driver ? driver : "?", d->rate_);
  return d;
}

// The device closes before the subsystem quits, and before the members the callback uses are
// destroyed.
SdlAudioDevice::~SdlAudioDevice() {
  if (device_) SDL_CloseAudioDevice(device_);  // waits for a callback that is running
  if (audio_up_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::callback(void* self, uint8_t* stream, int bytes) {
  auto* d = static_cast<SdlAudioDevice*>(self);
  // A stereo float frame takes 8 bytes, so an 8192-byte request is 1024 frames.
  const size_t frames = size_t(bytes) / (2 * sizeof(float));
  // SDL holds the device lock around this call.
  if (d->mixer_)
    d->mixer_->mix(reinterpret_cast<float*>(stream), frames);
  else
    std::memset(stream, 0, size_t(bytes));
  d->delivered_.fetch_add(frames, std::memory_order_acq_rel);
}

// SDL opens a device paused, so callbacks begin here, or in set_paused(false) if the output is
// being held.
void SdlAudioDevice::start(Mixer& mixer) {
  lock();
  mixer_ = &mixer;
  unlock();
  started_ = true;
  if (!paused_) SDL_PauseAudioDevice(device_, 0);
}

// Once the lock is released no callback can still be using the mixer, so the caller may then
// destroy it.
void SdlAudioDevice::stop() {
  lock();
  mixer_ = nullptr;
  unlock();
  started_ = false;
  SDL_PauseAudioDevice(device_, 1);
}

void SdlAudioDevice::lock() { SDL_LockAudioDevice(device_); }
void SdlAudioDevice::unlock() { SDL_UnlockAudioDevice(device_); }

void SdlAudioDevice::set_paused(bool paused) {
  paused_ = paused;
  // Before start() only the flag changes; start() reads it.
  if (started_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

}  // namespace nr
