// VehicleWheel: one wheel of a VehicleController, as scene data gives it (a record in the
// controller's "wheels" array):
//   "position"    [x, y, z]: where the suspension is mounted, in the vehicle's own axes
//   "radius"      0.35
//   "steer"       false: turns with the steering
//   "drive"       false: the motor drives it
//   "hand_brake"  false: the hand brake locks it
//   "visual"      optional: the wheel's model, turned and spun to match
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/vec3.h"
#include "engine/reflect/record.h"
#include "engine/reflect/ref_codec.h"

namespace nr {

struct VehicleWheel {
  Vec3 position{};
  float radius = 0.35f;
  bool steer = false;
  bool drive = false;
  bool hand_brake = false;
  Ref<GameObject> visual;

  // What the last physics step found (not scene data).
  bool grounded = false;
  float compression = 0;   // how far the spring is pressed in, metres
  Vec3 contact{};          // where the wheel touches the ground
  float spin_degrees = 0;  // the visual's roll

  static void reflect(RecordBuilder<VehicleWheel>& r) {
    r.field("position", &VehicleWheel::position);
    r.field("radius", &VehicleWheel::radius);
    r.field("steer", &VehicleWheel::steer);
    r.field("drive", &VehicleWheel::drive);
    r.field("hand_brake", &VehicleWheel::hand_brake);
    r.field("visual", &VehicleWheel::visual);
  }
};

}  // namespace nr
