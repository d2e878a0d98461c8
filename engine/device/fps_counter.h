// FpsCounter: the frames-per-second readout of the window, averaged over half-second spans of
// the wall clock (the device layer's own measure; game code never sees it). The text is kept in
// a buffer of its own, so a frame costs no allocation.
#pragma once

namespace nr {

class FpsCounter {
 public:
  // One frame shown at `now_seconds` of a steady clock.
  void frame(double now_seconds);
  float fps() const { return fps_; }
  const char* text() const { return text_; }

 private:
  double span_start_ = -1;
  int frames_ = 0;
  float fps_ = 0;
  char text_[32] = "-- fps";
};

}  // namespace nr
