// Rect: an axis-aligned rectangle by its two corners, for widget layout and hit testing.
#pragma once

#include "engine/ui/vec2.h"

namespace nr {

struct Rect {
  float x_min = 0, y_min = 0, x_max = 0, y_max = 0;

  constexpr float width() const { return x_max - x_min; }
  constexpr float height() const { return y_max - y_min; }
  constexpr Vec2 min() const { return {x_min, y_min}; }
  constexpr Vec2 max() const { return {x_max, y_max}; }
  constexpr Vec2 size() const { return {width(), height()}; }
  // Half-open, so a point on the edge two widgets share belongs to one of them only. An inverted
  // rectangle (offsets crossed over) contains nothing.
  constexpr bool contains(Vec2 p) const { return p.x >= x_min && p.x < x_max && p.y >= y_min && p.y < y_max; }
  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace nr
