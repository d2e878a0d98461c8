// UiGeometry: the triangles of one frame's widgets, built on the CPU from the UI system's draw
// list: tinted rectangles, generated sprites (panels nine-sliced), filled images cut to their
// fill fraction (horizontal, vertical and radial fills), and text from the atlas. Consecutive
// triangles on one texture form a batch, so a screen is a handful of draws.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/device/sprite_generator.h"
#include "engine/device/text_atlas.h"
#include "engine/math/color.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_system.h"

namespace nr {

class Image;
class Sprite;

struct UiVertex {
  float x, y;  // screen pixels, y down
  float u, v;
  float r, g, b, a;
};

struct UiBatch {
  int texture = 0;  // UiGeometry::kWhite, kText, or kSprites + the shape
  uint32_t first = 0, count = 0;  // vertices
};

class UiGeometry {
 public:
  static constexpr int kWhite = 0;
  static constexpr int kText = 1;
  static constexpr int kSprites = 2;
  static constexpr int kTextureCount = kSprites + 8;

  // `atlas` may be null: texts are then left out.
  explicit UiGeometry(const TextAtlas* atlas) : atlas_(atlas) {}

  void clear();
  // One entry of UiSystem::draw_list().
  void add(const UiSystem::DrawItem& item);
  void add_image(const Image& image, const Rect& rect, float scale);
  void add_text(std::string_view text, float pixel_size, const Rect& rect, TextAnchor alignment, Color color);
  void add_rect(const Rect& rect, Color color);
  // A picture from a file drawn for sprites of that name, from texture `texture` (at least
  // kTextureCount), stretched over the widget.
  void add_picture(const std::string& name, int texture);

  const std::vector<UiVertex>& vertices() const { return vertices_; }
  const std::vector<UiBatch>& batches() const { return batches_; }

  SpriteShape shape_of(const Sprite& sprite);

 private:
  void quad(int texture, const Rect& r, float u0, float v0, float u1, float v1, Color c);
  void triangle(int texture, const UiVertex& a, const UiVertex& b, const UiVertex& c);
  void nine_slice(int texture, const Rect& r, float border_px, float border_uv, Color c);
  void radial(int texture, const Rect& r, float pivot_x, float pivot_y, float from_deg, float sweep_deg, Color c);
  void start(int texture);

  const TextAtlas* atlas_;
  std::vector<UiVertex> vertices_;
  std::vector<UiBatch> batches_;
  std::vector<TextAtlas::Quad> glyphs_;
  // Sprite names are interned, so each name's string lives at one address for good.
  std::unordered_map<const std::string*, SpriteShape> shapes_;
  std::unordered_map<std::string, int> picture_names_;
  std::unordered_map<const std::string*, int> pictures_;  // -1: the name has no picture
  int picture_of(const Sprite& sprite);
};

}  // namespace nr
