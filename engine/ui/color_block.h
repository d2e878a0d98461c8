// ColorBlock: the tints a button or slider lays over its target graphic in each state when its
// transition tints colours (the common engine's defaults: a light grey when highlighted, darker
// when pressed, half transparent when disabled).
#pragma once

#include "engine/math/color.h"
#include "engine/reflect/record.h"

namespace nr {

struct ColorBlock {
  NR_RECORD(ColorBlock)
  NR_FIELD_AS("normalColor", Color, normal_color, "tint at rest"){1, 1, 1, 1};
  NR_FIELD_AS("highlightedColor", Color, highlighted_color, "tint under the pointer"){245 / 255.0f, 245 / 255.0f,
                                                                                      245 / 255.0f, 1};
  NR_FIELD_AS("pressedColor", Color, pressed_color, "tint while pressed"){200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 1};
  NR_FIELD_AS("disabledColor", Color, disabled_color, "tint while not interactable"){200 / 255.0f, 200 / 255.0f,
                                                                                     200 / 255.0f, 128 / 255.0f};
  NR_FIELD_AS("colorMultiplier", float, color_multiplier, "multiplies the tint (1: as given)") = 1;
  bool operator==(const ColorBlock&) const = default;
};

}  // namespace nr
