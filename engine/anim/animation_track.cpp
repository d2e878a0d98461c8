// Sampling and checking keyed tracks.
#include "engine/anim/animation_track.h"

#include <algorithm>

namespace nr {

// Reads a track by holding its end values and mixing the two keys around a time in between. The
// binary search needs keys in time order, which check() enforces.
AnimValue AnimationTrack::sample(float t) const {
  if (keys.empty()) return {};
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // Finds the first key later than t; the returns above leave a key on either side. Keys at 0 and
  // 2 with t at 0.5 give f = 0.25.
  auto hi = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const AnimationKey& k) { return x < k.time; });
  auto lo = hi - 1;
  float span = hi->time - lo->time;
  float f = span > 0 ? (t - lo->time) / span : 1.0f;
  return lerp(lo->value, hi->value, f);
}

std::string AnimationTrack::check() const {
  if (int(property) < 0 || int(property) > int(AnimatedProperty::value)) return "unknown property";
  if (keys.empty()) return "a track needs at least one key";
  if (property == AnimatedProperty::value && name.empty()) return "a value track needs the value's name";
  int width = property_width(property);
  for (size_t i = 0; i < keys.size(); ++i) {
    if (keys[i].value.n != width)
      return "key " + std::to_string(i) + " has " + std::to_string(keys[i].value.n) + " numbers, " +
             property_name(property) + " takes " + std::to_string(width);
    if (keys[i].time < 0) return "key " + std::to_string(i) + " is before the clip's start";
    // Equal times pass, which lets a value jump at that moment.
    if (i > 0 && keys[i].time < keys[i - 1].time) return "keys must be in time order (key " + std::to_string(i) + ")";
  }
  return {};
}

}  // namespace nr
