// SmoothFollowSettings: how the vehicle camera trails its target (distance, height, smoothing)
// and whether it turns behind the target's motion or behind the target's nose, and how it keeps
// out of walls.
#pragma once

#include "engine/physics/layer_mask.h"
#include "engine/reflect/record.h"

namespace nr {

// The "smooth_follow" record of a VehicleCamera.
// Negative times read as 0.
struct SmoothFollowSettings {
  NR_RECORD(SmoothFollowSettings)
  NR_FIELD(float, distance, "units behind the target, on the ground plane") = 8.0f;
  NR_FIELD(float, height, "units above the target") = 3.0f;
  NR_FIELD(float, look_height, "the camera aims this far above the target") = 1.0f;
  NR_FIELD(float, rotation_smooth_time, "seconds the camera takes to swing round behind (0: at once)") = 0.25f;
  NR_FIELD(float, height_smooth_time, "seconds it takes to follow a climb or a drop (0: at once)") = 0.4f;
  NR_FIELD(bool, follow_velocity, "turn behind the direction the target moves in, not its nose") = true;
  NR_FIELD(float, velocity_smooth_time, "seconds over which the target's motion is averaged") = 0.2f;
  NR_FIELD(float, min_follow_speed, "units per second below which the nose is followed after all") = 1.5f;
  NR_FIELD(float, wall_radius, "the camera's room before a wall: the sphere cast from the target (0: no pull-in)") = 0.4f;
  NR_FIELD(LayerMask, wall_mask, "the layers the camera is pulled in front of") = LayerMask::default_raycast();
  NR_FIELD(float, wall_recover_time, "seconds the camera takes to go back out once a wall is passed (0: at once)") = 0.3f;
};

}  // namespace nr
