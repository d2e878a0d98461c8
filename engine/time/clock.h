// The clock that drives frames: real (the window) or simulated (tests and headless runs).
// Gameplay never reads the wall clock; it reads the world's Time.
#pragma once

#include <chrono>

namespace nr {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds elapsed since the previous call (the first call returns the first frame's step).
  virtual double advance() = 0;
  // After a suspension (focus lost) the next frame must not count the time away.
  virtual void reset() {}
};

// Every frame lasts exactly `frame_seconds` of unscaled time.
class SimulatedClock : public Clock {
 public:
  explicit SimulatedClock(double frame_seconds = 1.0 / 60.0) : step_(frame_seconds) {}
  double advance() override { return step_; }
  void set_frame_seconds(double s) { step_ = s; }
  double frame_seconds() const { return step_; }

 private:
  double step_;
};

class RealClock : public Clock {
 public:
  RealClock() : last_(std::chrono::steady_clock::now()) {}
  double advance() override {
    auto now = std::chrono::steady_clock::now();
    double d = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return d;
  }
  void reset() override { last_ = std::chrono::steady_clock::now(); }

 private:
  std::chrono::steady_clock::time_point last_;
};

}  // namespace nr
