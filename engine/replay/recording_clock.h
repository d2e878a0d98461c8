// RecordingClock: the run's own clock (the wall clock in a window), with every frame length it
// gives written down for a replay, exactly as the world took it.
#pragma once

#include <memory>
#include <vector>

#include "engine/time/clock.h"

namespace nr {

class RecordingClock final : public Clock {
 public:
  explicit RecordingClock(std::unique_ptr<Clock> inner) : inner_(std::move(inner)) {}
  double advance() override {
    const double d = inner_->advance();
    frames_.push_back(d);
    return d;
  }
  void reset() override { inner_->reset(); }
  const std::vector<double>& frames() const { return frames_; }

 private:
  std::unique_ptr<Clock> inner_;
  std::vector<double> frames_;
};

}  // namespace nr
