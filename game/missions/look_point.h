// LookPoint: a named viewpoint record (position, Euler angles, free rotation) kept for scene data;
// nothing in the game reads it.
#pragma once

#include <string>

#include "engine/math/vec3.h"
#include "engine/reflect/record.h"

namespace nr::game {

struct LookPoint {
  std::string pointName;
  Vec3 positionPoint{};
  Vec3 eulerAngle{};
  bool freeRotation = false;

  static void reflect(RecordBuilder<LookPoint>& r) {
    r.field("pointName", &LookPoint::pointName);
    r.field("positionPoint", &LookPoint::positionPoint);
    r.field("eulerAngle", &LookPoint::eulerAngle);
    r.field("freeRotation", &LookPoint::freeRotation);
  }
};

}  // namespace nr::game
