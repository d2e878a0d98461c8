// ReplayClock: a clock that gives back the frame lengths of a recorded run, one a frame, so the
// replay's frames fall where the recorded ones fell (the wall clock's, in a window). Past the
// last it goes on at 60 frames a second and says it has run out.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/time/clock.h"

namespace nr {

class ReplayClock final : public Clock {
 public:
  explicit ReplayClock(std::vector<double> frame_seconds) : dt_(std::move(frame_seconds)) {}
  double advance() override { return next_ < dt_.size() ? dt_[next_++] : (++next_, 1.0 / 60.0); }
  size_t frames_given() const { return next_; }
  bool ran_out() const { return next_ > dt_.size(); }

 private:
  std::vector<double> dt_;
  size_t next_ = 0;
};

}  // namespace nr
