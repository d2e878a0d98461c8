// Motion data: its fields and checks.
#include "engine/anim/animator_motion.h"

#include <cmath>

namespace nr {

// Turns a parameter's value into on or off against the motion's threshold, and tests a motion's
// fields against each other so that a bad record is reported as it loads.
bool AnimatorMotion::is_on(float value) const {
  switch (compare) {
    case MotionCompare::less:
      return value < threshold;
    case MotionCompare::equals:
      return value == threshold;
    case MotionCompare::not_equal:
      return value != threshold;
    // The greater case lands here and is strict: with threshold 3, a value of 3 is off and 4 is
    // on.
    default:
      return value > threshold;
  }
}

std::string AnimatorMotion::check() const {
  if (int(kind) < 0 || int(kind) > int(MotionKind::enable)) return "unknown motion kind";
  // Must precede the width check below, which looks the property up.
  if (int(property) < 0 || int(property) > int(AnimatedProperty::value)) return "unknown property";
  if (int(compare) < 0 || int(compare) > int(MotionCompare::not_equal)) return "unknown comparison";
  if (kind != MotionKind::enable && parameter.empty()) return "a motion needs the parameter it follows";
  if (property == AnimatedProperty::value && name.empty()) return "a value motion needs the value's name";
  int width = property_width(property);
  if (off.n != width || on.n != width)
    return std::string(property_name(property)) + " takes " + std::to_string(width) + " numbers for off and on";
  // Negated so that NaN, which fails every comparison, is refused too; 0 passes.
  if (!(duration >= 0)) return "duration must not be negative";
  return {};
}

}  // namespace nr
