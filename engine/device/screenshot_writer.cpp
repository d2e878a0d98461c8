// ScreenshotWriter: GL read-back and PNG files.
#include "engine/device/screenshot_writer.h"

#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace nr {

void ScreenshotWriter::read(const GlApi& gl, int width, int height, FrameCapture& out) {
  out.width = std::max(width, 0);
  out.height = std::max(height, 0);
  out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
  if (out.rgba.empty()) return;
  gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
  // GL's rows run from the bottom up; pictures from the top down.
  const size_t row = size_t(width) * 4;
  std::vector<uint8_t> tmp(row);
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = &out.rgba[size_t(y) * row];
    uint8_t* b = &out.rgba[size_t(height - 1 - y) * row];
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
}

bool ScreenshotWriter::write_png(const std::string& path, const FrameCapture& f, std::string& error) {
  if (f.empty() || f.width <= 0 || f.height <= 0) {
    error = "no frame to write";
    return false;
  }
  // The picture is opaque: alpha left in the frame buffer by blending is not part of it.
  std::vector<uint8_t> rgb(size_t(f.width) * size_t(f.height) * 3);
  for (size_t i = 0, n = size_t(f.width) * size_t(f.height); i < n; ++i)
    std::memcpy(&rgb[i * 3], &f.rgba[i * 4], 3);
  int len = 0;
  unsigned char* png = stbi_write_png_to_mem(rgb.data(), f.width * 3, f.width, f.height, 3, &len);
  if (!png) {
    error = "cannot encode the PNG";
    return false;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out.write(reinterpret_cast<const char*>(png), len);
  STBIW_FREE(png);
  if (!out) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace nr
