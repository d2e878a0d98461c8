// Animatable: what a component offers so that clips and animator motions can drive its colours
// and numbers (a renderer's material colours, a light's intensity, a widget's colour) without
// the animation module knowing its type.
#pragma once

#include <string_view>

#include "engine/math/color.h"

namespace nr {

// A component implements the properties it has and returns false for any other name. The empty
// name is the main colour (a material's "_Color", a light's or a widget's colour).
class Animatable {
 public:
  virtual ~Animatable() = default;

  virtual bool animated_color(std::string_view property, Color& out) const {
    (void)property;
    (void)out;
    return false;
  }
  virtual bool set_animated_color(std::string_view property, const Color& value) {
    (void)property;
    (void)value;
    return false;
  }
  virtual bool animated_value(std::string_view property, float& out) const {
    (void)property;
    (void)out;
    return false;
  }
  virtual bool set_animated_value(std::string_view property, float value) {
    (void)property;
    (void)value;
    return false;
  }
};

}  // namespace nr
