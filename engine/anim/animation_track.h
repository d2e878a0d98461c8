// AnimationTrack: what one clip moves, keyed in time with straight lines between the keys.
//
// Scene data:
//   {"path": "Hinge/Door", "property": "local_rotation",
//    "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 90, 0]}]}
//   {"path": "Flash", "property": "color", "name": "_TintColor", "keys": [...]}
//   {"property": "value", "name": "intensity", "keys": [{"time": 0, "value": 8}, ...]}
#pragma once

#include <string>
#include <vector>

#include "engine/anim/animated_property.h"
#include "engine/anim/animation_key.h"
#include "engine/anim/checked_record.h"

namespace nr {

struct AnimationTrack {
  NR_RECORD(AnimationTrack)
  static constexpr const char* kTypeName = "animation track";

  NR_FIELD(std::string, path, "child of the Animation's object (\"Hinge/Door\"); empty: that object itself");
  NR_FIELD(AnimatedProperty, property,
           "what it moves: \"local_position\", \"local_rotation\", \"color\", \"color_alpha\", \"value\", ...") =
      AnimatedProperty::local_position;
  NR_FIELD(std::string, name, "colour or value name for color, color_alpha and value (\"\" = main colour)");
  NR_FIELD(std::vector<AnimationKey>, keys, "in time order, at least one");

  // The value at `t` seconds: the first key's before it, the last key's after it.
  AnimValue sample(float t) const;
  float end_time() const { return keys.empty() ? 0.0f : keys.back().time; }

  std::string check() const;
};

template <>
struct FieldTraits<AnimationTrack> : CheckedRecordTraits<AnimationTrack> {};

}  // namespace nr
