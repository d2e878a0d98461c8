// ScreenshotWriter: reads the frame just drawn back from GL (before the buffers are swapped) and
// writes it as a PNG with stb_image_write, for `--screenshot` and for tests that look at pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/device/gl_api.h"

namespace nr {

// A frame's pixels, RGBA, row 0 at the top.
struct FrameCapture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  const uint8_t* pixel(int x, int y) const { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
  bool empty() const { return rgba.empty(); }
};

class ScreenshotWriter {
 public:
  // The current draw buffer, `width` x `height` from its lower-left corner.
  static void read(const GlApi& gl, int width, int height, FrameCapture& out);
  // False, with the reason in `error`, when the file cannot be written.
  static bool write_png(const std::string& path, const FrameCapture& frame, std::string& error);
};

}  // namespace nr
