// AnimationKey: one key of a track, a value at a time of the clip.
#pragma once

#include "engine/anim/anim_value.h"
#include "engine/reflect/record.h"

namespace nr {

struct AnimationKey {
  NR_RECORD(AnimationKey)
  NR_FIELD(float, time, "seconds from the clip's start") = 0;
  NR_FIELD(AnimValue, value, "as many numbers as the track's property takes");
};

}  // namespace nr
