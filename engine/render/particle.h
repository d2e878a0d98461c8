// Particle: one live particle of an emitter, in world space.
#pragma once

#include "engine/math/color.h"
#include "engine/math/vec3.h"

namespace nr {

struct Particle {
  Vec3 position;
  Vec3 velocity;  // units per second
  Color color;
  float size = 0.1f;
  float age = 0;       // seconds since it was emitted
  float lifetime = 1;  // it dies when its age reaches this
};

}  // namespace nr
