// Names of the animated properties, for messages.
#include "engine/anim/animated_property.h"

namespace nr {

const char* property_name(AnimatedProperty p) {
  for (auto& [n, e] : *EnumNames<AnimatedProperty>::names())
    if (e == p) return n;
  return "unknown";
}

}  // namespace nr
