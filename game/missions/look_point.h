// LookPoint: a named viewpoint record (position, Euler angles, free rotation) kept for scene data;
// nothing in the game reads it.
#pragma once

#include <string>

#include "engine/math/vec3.h"
#include "engine/reflect/record.h"

namespace nr::game {

struct LookPoint {
  NR_RECORD(LookPoint)
  NR_FIELD(std::string, pointName, "the viewpoint's name");
  NR_FIELD(Vec3, positionPoint, "its position"){};
  NR_FIELD(Vec3, eulerAngle, "its Euler angles in degrees"){};
  NR_FIELD(bool, freeRotation, "free rotation") = false;
};

}  // namespace nr::game
