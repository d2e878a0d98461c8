// PictureFiles: PNG pictures from a folder, with stb_image.
#include "engine/device/picture_files.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include <algorithm>
#include <filesystem>

#include "engine/log/log.h"

namespace nr {

// Decodes a folder of PNG files into RGBA pictures, and shrinks a frame by averaging blocks of its
// pixels. The two methods share no state; both produce tightly packed rows of four bytes a pixel.
std::vector<PictureFile> PictureFiles::load_folder(const std::string& folder) {
  namespace fs = std::filesystem;
  std::vector<PictureFile> out;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return out;
  // Opening and stepping report through `ec` rather than throwing; an error ends the walk and
  // keeps the pictures found so far.
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".png") continue;
    int w = 0, h = 0, channels = 0;
    // The 4 asks for RGBA whatever the file holds, which the size of the copy below relies on.
    stbi_uc* data = stbi_load(it->path().c_str(), &w, &h, &channels, 4);
    if (!data) {
      log::warn("the picture {} cannot be read ({}); its sprite draws as a shape", it->path().string(),
                stbi_failure_reason());
      continue;
    }
    PictureFile p;
    p.name = fs::relative(it->path(), folder).replace_extension().generic_string();
    p.picture.width = w;
    p.picture.height = h;
    p.picture.rgba.assign(data, data + size_t(w) * size_t(h) * 4);
    stbi_image_free(data);
    out.push_back(std::move(p));
  }
  // Directory order is unspecified, so sorting makes the result repeatable.
  std::sort(out.begin(), out.end(), [](const PictureFile& a, const PictureFile& b) { return a.name < b.name; });
  return out;
}

FrameCapture PictureFiles::shrink(const FrameCapture& frame, int width, int height) {
  FrameCapture out;
  // Must come before the clamps, whose upper bound may not be below 1.
  if (frame.empty()) return out;
  out.width = std::clamp(width, 1, frame.width);
  out.height = std::clamp(height, 1, frame.height);
  out.rgba.assign(size_t(out.width) * size_t(out.height) * 4, 0);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      // Neighbouring blocks meet without gap or overlap: from 5 pixels to 2, x = 0 takes columns 0
      // to 1 and x = 1 takes 2 to 4.
      const int x0 = x * frame.width / out.width, x1 = std::max(x0 + 1, (x + 1) * frame.width / out.width);
      const int y0 = y * frame.height / out.height, y1 = std::max(y0 + 1, (y + 1) * frame.height / out.height);
      unsigned sum[4] = {0, 0, 0, 0};
      for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx)
          for (int c = 0; c < 4; ++c) sum[c] += frame.pixel(sx, sy)[c];
      // At least 1, since each span holds a pixel or more.
      const unsigned n = unsigned((x1 - x0) * (y1 - y0));
      uint8_t* px = &out.rgba[(size_t(y) * size_t(out.width) + size_t(x)) * 4];
      for (int c = 0; c < 4; ++c) px[c] = uint8_t(sum[c] / n);
    }
  return out;
}

}  // namespace nr
