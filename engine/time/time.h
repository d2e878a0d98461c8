// Game time as components read it. All values are updated by the world at the start of a frame;
// inside a fixed step, delta_time reads the fixed step (as the common engine does).
#pragma once

#include <cstdint>

namespace nr {

struct Time {
  double time = 0;                  // game time in seconds (scaled)
  float delta_time = 0;             // this frame's game time step (0 while time_scale is 0)
  double unscaled_time = 0;         // seconds since start-up, never scaled
  float unscaled_delta_time = 0;
  float time_scale = 1;
  float fixed_delta_time = 0.02f;   // the physics step in game time
  double fixed_time = 0;
  float smooth_delta_time = 0;      // delta_time smoothed over recent frames
  double time_since_level_load = 0;
  int64_t frame_count = 0;
  float maximum_delta_time = 1.0f / 3.0f;  // a long stall counts as at most this much game time
  bool in_fixed_step = false;
};

}  // namespace nr
