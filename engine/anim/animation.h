// Animation: the legacy clip player. It holds named clips, each with a playing state (time,
// normalized time, speed, layer, wrap mode, enabled, weight), and plays, cross-fades, rewinds
// and stops them; the clips' tracks move the object's children, material colours and light
// values. Rules, as the common engine's legacy player keeps them:
//
// - Time. Every frame, in the component's per-frame step, each enabled state's time moves by
//   the frame's game time × its speed, so a time scale of 0 freezes every clip. A "once" clip
//   stops when its time passes its end (or its start, played backwards) and is rewound; it shows
//   its end pose on that frame. Looping, ping-pong and clamp-forever clips keep counting, so
//   their time and normalized time run past the end (or below 0); clamp-forever holds the last
//   pose and counts as playing until stopped.
// - play(name) enables the clip at full weight at its current time (it does not rewind a clip
//   that is playing) and stops the other clips of its layer, or all others (PlayMode::stop_all).
// - cross_fade(name, fade_length) moves the clip's weight in a straight line to 1 and the
//   weights of the other clips of its layer (or of all others) to 0, each arriving after
//   exactly fade_length seconds of game time; a clip that was not playing starts at weight 0; a
//   clip faded out to 0 is stopped. A fade length of 0 or less is a play.
// - stop(name) disables the clip and rewinds it; the pose it left stays. rewind(name) sets its
//   time to 0 and leaves it playing or not. is_playing(name) is whether it is enabled.
// - Blending. Each animated value is blended from the enabled clips that move it, higher layers
//   first: a layer takes what weight is left (its clips' weights, scaled down when they sum over
//   1), and what is left after every layer goes to the value the property had when the clips
//   were first bound (the rest pose). Values no enabled clip moves are left alone.
// - Names. A clip name that is not in the player is logged as a warning (once per name and
//   call) and the call does nothing (returns false). A track whose path or property is missing is logged once and
//   skipped.
// - Clips are data: the "clips" field, or add_clip() once the component exists.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animation_state.h"
#include "engine/anim/play_mode.h"
#include "engine/anim/property_binding.h"
#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"

namespace nr {

// On any object whose clips the game plays by name (a weapon's "Fire" and "Reload", a camera's
// "CameraSwitch", a door's swing).
class Animation : public Component {
  NR_COMPONENT(Animation, Component)
 public:
  NR_FIELD(std::vector<AnimationClip>, clips, "the clips, with what they move (child paths are from this object)");
  NR_FIELD(std::string, clip, "the clip played automatically");
  NR_FIELD(bool, play_automatically, "play the default clip whenever the component becomes active") = true;
  NR_FIELD(WrapMode, wrap_mode, "wrap mode of clips that set none") = WrapMode::once;

  static void reflect(TypeBuilder<Animation>& t);

  // The state of a clip; null when the player has no clip of that name.
  AnimationState* state(std::string_view name);
  const AnimationState* state(std::string_view name) const;
  size_t state_count() const { return states_.size(); }
  AnimationState& state_at(size_t i) { return *states_.at(i); }
  // Adds a clip, or replaces the clip of the same name (its state keeps time and weight).
  void add_clip(AnimationClip c);

  bool play();
  bool play(std::string_view name, PlayMode mode = PlayMode::stop_same_layer);
  bool cross_fade(std::string_view name, float fade_length = 0.3f, PlayMode mode = PlayMode::stop_same_layer);
  void rewind();
  bool rewind(std::string_view name);
  void stop();
  bool stop(std::string_view name);
  bool is_playing() const;
  bool is_playing(std::string_view name) const;
  // Applies the tracks at the clips' current times now, without moving time.
  void sample();

  // Named operations for scene wiring ("play", "stop", "rewind" with a clip name; "cross_fade"
  // fades over 0.3 s).
  void op_play(const std::string& name) { play(name); }
  void op_stop(const std::string& name) { stop(name); }
  void op_rewind(const std::string& name) { rewind(name); }
  void op_cross_fade(const std::string& name) { cross_fade(name); }

  void awake() override;
  void on_enable() override;
  void update() override;

 private:
  friend class AnimationState;

  // The values one set of tracks (same path, property and name) move, and which track each
  // state's clip has for it (-1: none).
  struct Channel {
    std::string path;
    AnimatedProperty property = AnimatedProperty::local_position;
    std::string name;
    PropertyBinding binding;
    AnimValue rest;
    Quat rest_rotation;
    std::vector<int> track_of_state;
  };

  void sync_states();
  AnimationState* find(std::string_view name, const char* call);
  void stop_others(const AnimationState& keep, PlayMode mode);
  void bind_channels();
  void evaluate();
  void blend(Channel& ch);
  const AnimationClip& clip_of(const AnimationState& s) const { return clips[s.clip_index_]; }

  std::vector<std::unique_ptr<AnimationState>> states_;
  std::vector<Channel> channels_;
  std::vector<size_t> order_;  // state indexes, highest layer first
  bool channels_dirty_ = true;
  std::vector<std::pair<std::string_view, std::string>> reported_;  // (call, clip) already logged
};

}  // namespace nr
