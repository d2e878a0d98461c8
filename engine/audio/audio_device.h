// AudioDevice: where the mixer's samples go. The audio service owns one; the headless device
// mixes on the main thread once per frame, a sound-card device (engine/device) mixes from its
// own callback thread.
//
// The seam for a callback-driven device:
// - start(mixer) hands it the mixer; from then on the device calls mixer.mix() whenever its
//   output wants samples (on any thread), and only between lock() and unlock() of its own.
// - The main thread changes the mixer (sources starting, stopping, changing volume) only inside
//   lock()/unlock() too: AudioSystem::lock_mixer() takes the device's lock. A device whose
//   callback runs on another thread implements them with its stream lock (SDL_LockAudioDevice);
//   the critical sections on both sides are short and allocate nothing.
// - The audio clock is the mixer's samples_mixed(), an atomic the main thread reads without the
//   lock; it moves on only by samples actually mixed, never by wall time.
// - stop() returns once the callback will not touch the mixer again.
#pragma once

namespace nr {

class Mixer;
struct Time;

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual const char* device_name() const = 0;
  // The output rate; the mixer renders at it. Fixed for the life of the device.
  virtual int sample_rate() const = 0;
  virtual void start(Mixer& mixer) = 0;
  virtual void stop() = 0;
  // Main thread, once per frame after the after-frame steps: a device that mixes on the main
  // thread mixes here; a callback device has nothing to do.
  virtual void frame(const Time& time) = 0;
  virtual void lock() {}
  virtual void unlock() {}
};

}  // namespace nr
