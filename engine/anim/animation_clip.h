// AnimationClip: a named piece of animation as data: its length, its wrap mode, and the tracks
// of what it moves (none for clips that only mark time, such as a weapon's "Fire").
//
// Scene data (an entry of an Animation's "clips"):
//   {"name": "Open", "length": 1.5, "wrap_mode": "clamp_forever", "tracks": [...]}
#pragma once

#include <string>
#include <vector>

#include "engine/anim/animation_track.h"
#include "engine/anim/checked_record.h"
#include "engine/anim/wrap_mode.h"

namespace nr {

struct AnimationClip {
  NR_RECORD(AnimationClip)
  static constexpr const char* kTypeName = "animation clip";

  NR_FIELD(std::string, name, "the name play() and cross_fade() know it by");
  NR_FIELD(float, length, "seconds; 0 takes the last key's time") = 0;
  NR_FIELD(WrapMode, wrap_mode, "\"once\", \"loop\", \"ping_pong\" or \"clamp_forever\"") = WrapMode::use_default;
  NR_FIELD(std::vector<AnimationTrack>, tracks, "what the clip moves (none: it only marks time)");

  // The clip's length in seconds (its own, or the end of its longest track).
  float duration() const;

  std::string check() const;
};

template <>
struct FieldTraits<AnimationClip> : CheckedRecordTraits<AnimationClip> {};

}  // namespace nr
