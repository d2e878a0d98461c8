// AnimatorParameter: a named value of an Animator that game code sets and motions follow.
//
// Scene data: {"name": "OpenDoor", "type": "bool", "default": false}
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/anim/anim_value.h"
#include "engine/reflect/record.h"

namespace nr {

enum class AnimatorParameterType { number, integer, boolean, trigger };

template <>
struct EnumNames<AnimatorParameterType> {
  static const std::vector<std::pair<const char*, AnimatorParameterType>>* names() {
    static const std::vector<std::pair<const char*, AnimatorParameterType>> n{
        {"float", AnimatorParameterType::number},
        {"int", AnimatorParameterType::integer},
        {"bool", AnimatorParameterType::boolean},
        {"trigger", AnimatorParameterType::trigger}};
    return &n;
  }
};

struct AnimatorParameter {
  NR_RECORD(AnimatorParameter)
  NR_FIELD(std::string, name, "the name game code sets it by");
  NR_FIELD(AnimatorParameterType, type, "\"bool\", \"int\", \"float\" or \"trigger\"") = AnimatorParameterType::boolean;
  NR_FIELD_AS("default", AnimValue, initial, "\"default\" in data: a number, or true/false"){0.0f};
};

}  // namespace nr
