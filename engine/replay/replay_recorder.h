// ReplayRecorder: writes down a run as it is played (window or headless) so that it can be
// played again: the seed and the first scene, the preferences at the start, each frame's length
// (through the world's RecordingClock) and audio clock, the input log, the taps and drags fed
// to the UI between frames, and the state hash of each second (StateHashLog). A tap made by a
// component during a frame is its own doing and is not written: the replay does it again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/service.h"
#include "engine/replay/replay_file.h"

namespace nr {

class RecordingClock;

class ReplayRecorder final : public Service {
 public:
  // Needs the world's Input, UiSystem and StateHashLog services; the world's clock must be a
  // RecordingClock. Recording starts here: call it before the first scene loads.
  // It lives as long as the world (the UI holds its observer).
  ReplayRecorder(World& world, std::string first_scene);
  const char* service_name() const override { return "ReplayRecorder"; }
  void frame_start(World& world) override;
  void end_frame(World&) override { in_frame_ = false; }

  ReplayFile finish() const;

 private:
  World& world_;
  ReplayFile file_;
  uint64_t first_frame_ = 0;
  uint64_t audio_base_ = 0;
  bool in_frame_ = false;
};

}  // namespace nr
