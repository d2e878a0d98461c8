// TextAtlas: the game's font (DejaVu Sans) rasterised once with stb_truetype into one coverage
// atlas at a ladder of pixel sizes, and text laid out from it as textured quads: lines broken at
// '\n' and wrapped at spaces to the rectangle's width, aligned in the rectangle as the widget
// asks. A size between two rungs uses the next larger one, scaled down, so text stays sharp.
// Characters: printable ASCII, Latin-1 and a few typographic marks; any other shows as '?'.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/rect.h"
#include "engine/ui/text.h"

namespace nr {

class TextAtlas {
 public:
  // One glyph on screen (pixels, y down) and its place in the atlas (0..1).
  struct Quad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
  };

  // Null, with the reason in `error`, when the font cannot be read or packed.
  static std::unique_ptr<TextAtlas> load(const std::string& font_path, std::string& error);
  ~TextAtlas();

  int width() const { return width_; }
  int height() const { return height_; }
  // Coverage, one byte a pixel, row 0 at the top.
  const std::vector<uint8_t>& pixels() const { return pixels_; }

  // Lays `text` out at `pixel_size` in `rect` (screen pixels, y down), appending to `out`.
  // Reuses `out`'s storage; returns the number of lines.
  int layout(std::string_view text, float pixel_size, const Rect& rect, TextAnchor alignment,
             std::vector<Quad>& out) const;
  // The width of a single line at that size, and the distance between lines.
  float measure(std::string_view line, float pixel_size) const;
  float line_height(float pixel_size) const;

  static constexpr int kSizes[] = {12, 16, 22, 30, 40, 54, 72, 96};

 private:
  struct Impl;
  TextAtlas();
  int rung_for(float pixel_size) const;
  std::unique_ptr<Impl> impl_;
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
};

}  // namespace nr
