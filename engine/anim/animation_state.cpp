// The playing state of one clip.
#include "engine/anim/animation_state.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation.h"
#include "engine/log/log.h"

namespace nr {

namespace {
// Holds the time, weight and fade of one clip for its Animation, which advances them each frame
// and reads sample_time() when blending. Setters ignore non-finite numbers with a warning, so they
// cannot spread into blended values. A fade length of 0 means no fade.
bool finite_or_warn(float v, const std::string& clip, const char* what) {
  if (std::isfinite(v)) return true;
  log::warn("animation clip \"{}\": {} must be a finite number; ignored", clip, what);
  return false;
}
}  // namespace

AnimationState::AnimationState(Animation& owner, size_t clip_index, const AnimationClip& clip)
    : owner_(owner), clip_index_(clip_index), name_(clip.name), length_(clip.duration()), wrap_mode_(clip.wrap_mode) {}

void AnimationState::set_time(float t) {
  if (finite_or_warn(t, name_, "time")) time_ = t;
}

void AnimationState::set_speed(float s) {
  if (finite_or_warn(s, name_, "speed")) speed_ = s;
}

void AnimationState::set_wrap_mode(WrapMode m) {
  if (is_valid(m)) wrap_mode_ = m;
}

// Resolved on each call, so a change to the owner's mode takes effect at once; once is the last
// resort.
WrapMode AnimationState::effective_wrap_mode() const {
  WrapMode m = wrap_mode_ == WrapMode::use_default ? owner_.wrap_mode : wrap_mode_;
  return m == WrapMode::use_default || !is_valid(m) ? WrapMode::once : m;
}

void AnimationState::set_enabled(bool e) {
  enabled_ = e;
  if (!e) fade_length_ = 0;
}

void AnimationState::set_weight(float w) {
  if (!finite_or_warn(w, name_, "weight")) return;
  weight_ = std::max(w, 0.0f);
  fade_length_ = 0;
}

float AnimationState::sample_time() const {
  if (length_ <= 0) return 0;
  switch (effective_wrap_mode()) {
    case WrapMode::loop: {
      // fmod keeps the sign of the time: with length 2, time -0.5 stays -0.5 and is moved to 1.5.
      float t = std::fmod(time_, length_);
      return t < 0 ? t + length_ : t;
    }
    case WrapMode::ping_pong: {
      // A cycle is two lengths: with length 2, time 3 reads at 1, on the way back.
      float t = std::fmod(time_, 2 * length_);
      if (t < 0) t += 2 * length_;
      return t > length_ ? 2 * length_ - t : t;
    }
    default:
      return std::clamp(time_, 0.0f, length_);
  }
}

void AnimationState::fade_to(float target, float seconds) {
  if (weight_ == target || !(seconds > 0)) {
    weight_ = target;
    fade_length_ = 0;
    return;
  }
  fade_from_ = weight_;
  fade_target_ = target;
  fade_length_ = seconds;
  fade_elapsed_ = 0;
}

bool AnimationState::step_fade(float dt) {
  if (fade_length_ <= 0) return false;
  fade_elapsed_ += dt;
  // Frame steps rarely add up to the fade length exactly; a hair short counts as there.
  if (fade_elapsed_ >= fade_length_ * (1 - 1e-5f)) {
    weight_ = fade_target_;
    fade_length_ = 0;
    return weight_ <= 0;
  }
  // Computed from the fade's start, so rounding does not build up: from 0.5 to 0 over 0.4 s, the
  // weight after 0.1 s is 0.375.
  weight_ = fade_from_ + (fade_target_ - fade_from_) * (fade_elapsed_ / fade_length_);
  return false;
}

// The weight stays as it is; play() and cross_fade() set it on the next start.
void AnimationState::stop_now() {
  enabled_ = false;
  time_ = 0;
  fade_length_ = 0;
}

}  // namespace nr
