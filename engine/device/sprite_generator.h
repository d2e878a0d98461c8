// SpriteGenerator: the pictures widgets show, drawn here rather than loaded: a sprite's name
// picks a shape (a rounded panel by default; names with "circle", "round", "dot", "knob" or
// "handle" a disc, "ring" a ring, "star" a star, "pause" two bars, "arrow" a triangle pointing
// right, or left with "left" or "back" in the name, "check" or "tick" a tick) and the widget's
// colour tints it. Pictures are white with soft, anti-aliased edges in their alpha. A panel is
// drawn nine-sliced (its corners keep their size however the widget stretches).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace nr {

enum class SpriteShape { panel, disc, ring, star, pause, arrow_right, arrow_left, check };

struct SpritePicture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // row 0 at the top
  int slice_border = 0;       // pixels of each edge kept unstretched; 0 stretches the whole
};

class SpriteGenerator {
 public:
  static SpriteShape shape_for(std::string_view sprite_name);
  static SpritePicture draw(SpriteShape shape);
  static constexpr int kSize = 64;
};

}  // namespace nr
