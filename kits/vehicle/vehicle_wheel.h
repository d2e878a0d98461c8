// VehicleWheel: one wheel of a VehicleController, as scene data gives it (a record in the
// controller's "wheels" array):
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/vec3.h"
#include "engine/reflect/record.h"
#include "engine/reflect/ref_codec.h"

namespace nr {

struct VehicleWheel {
  NR_RECORD(VehicleWheel)
  NR_FIELD(Vec3, position, "where the suspension is mounted, in the vehicle's own axes"){};
  NR_FIELD(float, radius, "the wheel's radius") = 0.35f;
  NR_FIELD(bool, steer, "turns with the steering") = false;
  NR_FIELD(bool, drive, "the motor drives it") = false;
  NR_FIELD(bool, hand_brake, "the hand brake locks it") = false;
  NR_FIELD(Ref<GameObject>, visual, "optional: the wheel's model, turned and spun to match");

  // What the last physics step found (not scene data).
  bool grounded = false;
  float compression = 0;   // how far the spring is pressed in, metres
  Vec3 contact{};          // where the wheel touches the ground
  float spin_degrees = 0;  // the visual's roll
};

}  // namespace nr
