// What an animation track or an animator motion moves, and how many numbers its values carry.
#pragma once

#include <utility>
#include <vector>

#include "engine/reflect/field_codec.h"

namespace nr {

enum class AnimatedProperty {
  local_position,  // [x, y, z]
  local_rotation,  // Euler degrees [x, y, z]
  local_scale,     // [x, y, z]
  color,           // [r, g, b, a] of a colour property of an Animatable component
  color_alpha,     // the alpha alone of that colour
  value,           // a named number of an Animatable component (a light's "intensity")
};

// Numbers in one value of the property.
constexpr int property_width(AnimatedProperty p) {
  switch (p) {
    case AnimatedProperty::color:
      return 4;
    case AnimatedProperty::color_alpha:
    case AnimatedProperty::value:
      return 1;
    default:
      return 3;
  }
}

const char* property_name(AnimatedProperty p);

template <>
struct EnumNames<AnimatedProperty> {
  static const std::vector<std::pair<const char*, AnimatedProperty>>* names() {
    static const std::vector<std::pair<const char*, AnimatedProperty>> n{
        {"local_position", AnimatedProperty::local_position}, {"local_rotation", AnimatedProperty::local_rotation},
        {"local_scale", AnimatedProperty::local_scale},       {"color", AnimatedProperty::color},
        {"color_alpha", AnimatedProperty::color_alpha},       {"value", AnimatedProperty::value}};
    return &n;
  }
};

}  // namespace nr
