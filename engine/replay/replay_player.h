// ReplayPlayer: plays a recorded run again in a world built for it (its clock from make_clock,
// its audio device from make_audio_device, then prepare): the same seed, the preferences the run began with, the recorded frame lengths and
// audio clock, the input log, and before each frame the taps and drags fed to the UI before
// that frame in the recording. The StateHashLog compares each second's hash with the
// recording's; the first second that differs is where the replay went another way.
#pragma once

#include <cstddef>
#include <memory>

#include "engine/replay/replay_file.h"

namespace nr {

class AudioDevice;
class Clock;
class World;

class ReplayPlayer {
 public:
  explicit ReplayPlayer(ReplayFile file) : file_(std::move(file)) {}

  const ReplayFile& file() const { return file_; }
  std::unique_ptr<Clock> make_clock() const;
  std::unique_ptr<AudioDevice> make_audio_device() const;
  // After the world's services are in (an empty preferences store among them): writes the
  // starting preferences, starts the input log and the hash comparison. False (logged) when the
  // input log does not read.
  bool prepare(World& world);
  // Before each frame: that frame's taps and drags. A widget the recording named that is not
  // there is logged and skipped: the hashes then tell where the runs part.
  void before_frame(World& world);
  // Every recorded frame has been played.
  bool finished() const { return frame_ >= file_.dt.size(); }

 private:
  ReplayFile file_;
  size_t frame_ = 0;
  size_t next_ui_ = 0;
};

}  // namespace nr
