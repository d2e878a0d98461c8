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
  static constexpr const char* kTypeName = "animation clip";

  std::string name;
  float length = 0;  // seconds; 0 takes the last key's time
  WrapMode wrap_mode = WrapMode::use_default;
  std::vector<AnimationTrack> tracks;

  // The clip's length in seconds (its own, or the end of its longest track).
  float duration() const;

  static void describe(RecordBuilder<AnimationClip>& r);
  std::string check() const;
};

template <>
struct FieldTraits<AnimationClip> : CheckedRecordTraits<AnimationClip> {};

}  // namespace nr
