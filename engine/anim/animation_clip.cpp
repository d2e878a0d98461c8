// Clip length and checks of clip data.
#include "engine/anim/animation_clip.h"

#include <algorithm>

namespace nr {

// Uses a clip's own length when above 0, otherwise the latest end among its tracks; check()
// refuses an empty name, a negative length or an invalid wrap mode.
float AnimationClip::duration() const {
  if (length > 0) return length;
  float end = 0;
  for (const AnimationTrack& t : tracks) end = std::max(end, t.end_time());
  return end;
}

std::string AnimationClip::check() const {
  if (name.empty()) return "a clip needs a name";
  if (length < 0) return "clip \"" + name + "\" has a negative length";
  if (!is_valid(wrap_mode)) return "clip \"" + name + "\" has an unknown wrap mode";
  return {};
}

}  // namespace nr
