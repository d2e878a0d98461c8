// SmoothFollowSettings: how the vehicle camera trails its target (distance, height, smoothing)
// and whether it turns behind the target's motion or behind the target's nose.
#pragma once

#include "engine/reflect/record.h"

namespace nr {

// Scene data (the "smooth_follow" record of a VehicleCamera):
//   distance             8     units behind the target, on the ground plane
//   height               3     units above the target
//   look_height          1     the camera aims this far above the target
//   rotation_smooth_time 0.25  seconds the camera takes to swing round behind (0: at once)
//   height_smooth_time   0.4   seconds it takes to follow a climb or a drop (0: at once)
//   follow_velocity      true  turn behind the direction the target moves in, not its nose
//   velocity_smooth_time 0.2   seconds over which the target's motion is averaged
//   min_follow_speed     1.5   units per second below which the nose is followed after all
// Negative times read as 0.
struct SmoothFollowSettings {
  float distance = 8.0f;
  float height = 3.0f;
  float look_height = 1.0f;
  float rotation_smooth_time = 0.25f;
  float height_smooth_time = 0.4f;
  bool follow_velocity = true;
  float velocity_smooth_time = 0.2f;
  float min_follow_speed = 1.5f;

  static void reflect(RecordBuilder<SmoothFollowSettings>& r) {
    r.field("distance", &SmoothFollowSettings::distance);
    r.field("height", &SmoothFollowSettings::height);
    r.field("look_height", &SmoothFollowSettings::look_height);
    r.field("rotation_smooth_time", &SmoothFollowSettings::rotation_smooth_time);
    r.field("height_smooth_time", &SmoothFollowSettings::height_smooth_time);
    r.field("follow_velocity", &SmoothFollowSettings::follow_velocity);
    r.field("velocity_smooth_time", &SmoothFollowSettings::velocity_smooth_time);
    r.field("min_follow_speed", &SmoothFollowSettings::min_follow_speed);
  }
};

}  // namespace nr
