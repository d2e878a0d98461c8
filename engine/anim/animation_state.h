// AnimationState: the playing state of one clip in an Animation: its time, speed, layer, wrap
// mode, weight and whether it is enabled (playing). States live as long as their clip is in the
// Animation, so a pointer from Animation::state() stays good while the clip is there.
#pragma once

#include <string>

#include "engine/anim/wrap_mode.h"

namespace nr {

class Animation;
struct AnimationClip;

class AnimationState {
 public:
  AnimationState(Animation& owner, size_t clip_index, const AnimationClip& clip);

  const std::string& name() const { return name_; }
  float length() const { return length_; }

  // Seconds into the clip. Looping, ping-pong and clamp-forever clips keep counting past the end
  // (so normalized time can pass 1, or fall below 0 when played backwards).
  float time() const { return time_; }
  void set_time(float t);
  float normalized_time() const { return length_ > 0 ? time_ / length_ : 0.0f; }
  void set_normalized_time(float t) { set_time(t * length_); }

  float speed() const { return speed_; }  // negative plays backwards
  void set_speed(float s);
  int layer() const { return layer_; }  // higher layers take their weight first
  void set_layer(int l) { layer_ = l; }
  WrapMode wrap_mode() const { return wrap_mode_; }
  void set_wrap_mode(WrapMode m);
  // The wrap mode in effect (a clip's "default" resolved through its Animation).
  WrapMode effective_wrap_mode() const;

  bool enabled() const { return enabled_; }
  void set_enabled(bool e);
  float weight() const { return weight_; }
  void set_weight(float w);
  bool fading() const { return fade_length_ > 0; }

  // The time at which the clip's tracks are read: wrapped or clamped into 0..length.
  float sample_time() const;

 private:
  friend class Animation;

  // Moves the weight to `target` in a straight line over `seconds`.
  void fade_to(float target, float seconds);
  // Advances a fade by `dt` seconds; true when it has just arrived at weight 0.
  bool step_fade(float dt);
  void stop_now();  // disabled and rewound; any fade ends

  Animation& owner_;
  size_t clip_index_;
  std::string name_;
  float length_;
  float time_ = 0;
  float speed_ = 1;
  int layer_ = 0;
  WrapMode wrap_mode_;
  bool enabled_ = false;
  float weight_ = 1;
  float fade_from_ = 0;
  float fade_target_ = 0;
  float fade_length_ = 0;  // seconds; 0 while not fading
  float fade_elapsed_ = 0;
  bool pending_stop_ = false;  // finished or faded out this frame: stopped once the frame is applied
};

}  // namespace nr
