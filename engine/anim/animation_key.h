// AnimationKey: one key of a track, a value at a time of the clip.
#pragma once

#include "engine/anim/anim_value.h"
#include "engine/reflect/record.h"

namespace nr {

struct AnimationKey {
  float time = 0;   // seconds from the clip's start
  AnimValue value;  // as many numbers as the track's property takes

  static void reflect(RecordBuilder<AnimationKey>& r) {
    r.field("time", &AnimationKey::time);
    r.field("value", &AnimationKey::value);
  }
};

}  // namespace nr
