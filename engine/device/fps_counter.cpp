// FpsCounter: counting frames over half-second spans.
#include "engine/device/fps_counter.h"

#include <cstdio>

namespace nr {

// The first call only starts a span; later calls count frames until half a second has passed, so
// 31 frames in 0.5 s read "62 fps".
void FpsCounter::frame(double now) {
  if (span_start_ < 0) {
    span_start_ = now;
    frames_ = 0;
    return;
  }
  ++frames_;
  const double span = now - span_start_;
  if (span >= 0.5) {
    fps_ = float(frames_ / span);
    std::snprintf(text_, sizeof text_, "%.0f fps", double(fps_));
    span_start_ = now;
    frames_ = 0;
  }
}

}  // namespace nr
