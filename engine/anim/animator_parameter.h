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
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::boolean;
  AnimValue initial{0.0f};  // "default" in data: a number, or true/false

  static void reflect(RecordBuilder<AnimatorParameter>& r) {
    r.field("name", &AnimatorParameter::name);
    r.field("type", &AnimatorParameter::type);
    r.field("default", &AnimatorParameter::initial);
  }
};

}  // namespace nr
