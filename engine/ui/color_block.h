// ColorBlock: the tints a button or slider lays over its target graphic in each state when its
// transition tints colours (the common engine's defaults: a light grey when highlighted, darker
// when pressed, half transparent when disabled).
#pragma once

#include "engine/math/color.h"
#include "engine/reflect/record.h"

namespace nr {

struct ColorBlock {
  Color normal_color{1, 1, 1, 1};
  Color highlighted_color{245 / 255.0f, 245 / 255.0f, 245 / 255.0f, 1};
  Color pressed_color{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 1};
  Color disabled_color{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 128 / 255.0f};
  float color_multiplier = 1;
  bool operator==(const ColorBlock&) const = default;

  static void reflect(RecordBuilder<ColorBlock>& r) {
    r.field("normalColor", &ColorBlock::normal_color);
    r.field("highlightedColor", &ColorBlock::highlighted_color);
    r.field("pressedColor", &ColorBlock::pressed_color);
    r.field("disabledColor", &ColorBlock::disabled_color);
    r.field("colorMultiplier", &ColorBlock::color_multiplier);
  }
};

}  // namespace nr
