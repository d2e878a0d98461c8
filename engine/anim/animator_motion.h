// AnimatorMotion: one thing an Animator moves when a parameter changes: a property of its own
// object or a child between an "off" and an "on" value over a set time.
//
// How each kind runs (progress 0 shows `off`, 1 shows `on`, values in a straight line between):
//   bool         heads for 1 while the parameter is true, for 0 while false, at 1/duration a second
//   int, float   the same, "on" while the parameter compares true with `threshold`
//   trigger      each time the trigger is set: consumes it, starts again from 0 and runs to 1
//   enable       each time the Animator becomes active: starts again from 0 and runs to 1
//
// Scene data, a door that swings open on "OpenDoor" and a fade overlay that fades in when shown:
//   {"parameter": "OpenDoor", "kind": "bool", "target": "./Hinge", "property": "local_rotation",
//    "off": [0, 0, 0], "on": [0, 90, 0], "duration": 1.0}
//   {"kind": "enable", "property": "color_alpha", "off": 0, "on": 1, "duration": 0.5}
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/anim/anim_value.h"
#include "engine/anim/animated_property.h"
#include "engine/anim/checked_record.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/reflect/ref_codec.h"

namespace nr {

enum class MotionKind { boolean, integer, number, trigger, enable };
enum class MotionCompare { greater, less, equals, not_equal };

template <>
struct EnumNames<MotionKind> {
  static const std::vector<std::pair<const char*, MotionKind>>* names() {
    static const std::vector<std::pair<const char*, MotionKind>> n{{"bool", MotionKind::boolean},
                                                                   {"int", MotionKind::integer},
                                                                   {"float", MotionKind::number},
                                                                   {"trigger", MotionKind::trigger},
                                                                   {"enable", MotionKind::enable}};
    return &n;
  }
};

template <>
struct EnumNames<MotionCompare> {
  static const std::vector<std::pair<const char*, MotionCompare>>* names() {
    static const std::vector<std::pair<const char*, MotionCompare>> n{{"greater", MotionCompare::greater},
                                                                      {"less", MotionCompare::less},
                                                                      {"equals", MotionCompare::equals},
                                                                      {"not_equal", MotionCompare::not_equal}};
    return &n;
  }
};

struct AnimatorMotion {
  NR_RECORD(AnimatorMotion)
  static constexpr const char* kTypeName = "animator motion";

  NR_FIELD(std::string, parameter, "not used by \"enable\"");
  NR_FIELD(MotionKind, kind, "\"bool\", \"int\", \"float\", \"trigger\" or \"enable\"") = MotionKind::boolean;
  NR_FIELD(Ref<GameObject>, target, "the object moved; empty: the Animator's own object");
  NR_FIELD(AnimatedProperty, property, "what it moves: \"local_position\", \"local_rotation\", \"color_alpha\", ...") =
      AnimatedProperty::local_rotation;
  NR_FIELD(std::string, name, "colour or value name for color, color_alpha and value (\"\" = main colour)");
  NR_FIELD(AnimValue, off, "the value at progress 0");
  NR_FIELD(AnimValue, on, "the value at progress 1");
  NR_FIELD(float, duration, "seconds from off to on; 0 jumps") = 1;
  NR_FIELD(MotionCompare, compare, "int and float: how the parameter compares with threshold") = MotionCompare::greater;
  NR_FIELD(float, threshold, "int and float: the value the parameter compares with") = 0;

  // Whether an int or float parameter's value counts as "on".
  bool is_on(float value) const;

  std::string check() const;
};

template <>
struct FieldTraits<AnimatorMotion> : CheckedRecordTraits<AnimatorMotion> {};

}  // namespace nr
