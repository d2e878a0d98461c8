// The legacy clip player: states, play and cross-fade, per-frame time, and blending of tracks.
#include "engine/anim/animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

namespace nr {

// Keeps one state per entry of clips, matched by index, and mixes their tracks into channels, one
// for each distinct path, property and name. Each frame update() moves the time and fade of the
// enabled states, evaluate() sorts the states by layer and blends each bound channel, and only
// then are finished states stopped. A change to the set of clips marks the channels dirty, and the
// next evaluate() binds them again. sync_states() has to run before states and clips are used
// together, since clips is a plain field that can change size between calls.
NR_REGISTER_COMPONENT(Animation)

void Animation::reflect(TypeBuilder<Animation>& t) {
  t.op("play", &Animation::op_play);
  t.op("stop", &Animation::op_stop);
  t.op("rewind", &Animation::op_rewind);
  t.op("cross_fade", &Animation::op_cross_fade);
}

// ---- clips and states

void Animation::sync_states() {
  if (states_.size() > clips.size()) {
    // Clips were taken out of the field behind the player's back: their states go with them.
    states_.resize(clips.size());
    channels_dirty_ = true;
  }
  while (states_.size() < clips.size()) {
    size_t i = states_.size();
    // Lookup by name returns the first match, so a later clip of the same name gets a state that
    // only state_at() can reach.
    for (size_t j = 0; j < i; ++j)
      if (clips[j].name == clips[i].name)
        log::warn("{}: Animation has two clips named \"{}\"; the first one plays", object().path(), clips[i].name);
    // Each state has its own allocation, so pointers handed out by state() survive growth of the
    // vector.
    states_.push_back(std::make_unique<AnimationState>(*this, i, clips[i]));
    channels_dirty_ = true;
  }
}

AnimationState* Animation::state(std::string_view name) {
  sync_states();
  for (auto& s : states_)
    if (s->name_ == name) return s.get();
  return nullptr;
}

// A const call cannot sync, so it sees the states as of the last sync.
const AnimationState* Animation::state(std::string_view name) const {
  for (auto& s : states_)
    if (s->name_ == name) return s.get();
  return nullptr;
}

void Animation::add_clip(AnimationClip c) {
  if (std::string problem = c.check(); !problem.empty()) {
    log::error("{}: Animation cannot take clip: {}", object().path(), problem);
    return;
  }
  // Every check comes before the first change, so a refused clip leaves the player as it was.
  for (auto& t : c.tracks)
    if (std::string problem = t.check(); !problem.empty()) {
      log::error("{}: Animation cannot take clip \"{}\": {}", object().path(), c.name, problem);
      return;
    }
  sync_states();
  for (auto& s : states_)
    if (s->name_ == c.name) {
      // Replacing in place keeps the state object, and with it the time, weight and any pointer a
      // caller holds. The state caches length and wrap mode, so both are copied again, and the
      // channels are rebound because track indexes may differ.
      clips[s->clip_index_] = std::move(c);
      s->length_ = clips[s->clip_index_].duration();
      s->wrap_mode_ = clips[s->clip_index_].wrap_mode;
      channels_dirty_ = true;
      return;
    }
  clips.push_back(std::move(c));
  sync_states();
}

AnimationState* Animation::find(std::string_view name, const char* call) {
  if (AnimationState* s = state(name)) return s;
  // Once per name and call: a game asking every frame for a clip it lacks must not flood the log.
  for (const auto& [c, n] : reported_)
    if (c == call && n == name) return nullptr;
  // The call is stored as a view, not a copy, so it must outlive the player; the callers here pass
  // string literals.
  reported_.emplace_back(call, std::string(name));
  log::warn("{}: Animation has no clip \"{}\" to {}", object().path(), name, call);
  return nullptr;
}

// ---- playing

void Animation::stop_others(const AnimationState& keep, PlayMode mode) {
  for (auto& s : states_)
    if (s.get() != &keep && s->enabled_ && (mode == PlayMode::stop_all || s->layer_ == keep.layer_)) s->stop_now();
}

bool Animation::play() {
  if (clip.empty()) {
    log::warn("{}: Animation has no default clip to play", object().path());
    return false;
  }
  return play(clip);
}

bool Animation::play(std::string_view name, PlayMode mode) {
  AnimationState* s = find(name, "play");
  if (!s) return false;
  stop_others(*s, mode);
  s->enabled_ = true;
  s->weight_ = 1;
  // Ends any fade under way. Otherwise the next step_fade() would overwrite the full weight, and a
  // fade to 0 would stop the clip.
  s->fade_length_ = 0;
  s->pending_stop_ = false;
  return true;
}

bool Animation::cross_fade(std::string_view name, float fade_length, PlayMode mode) {
  // Written as a negation so that NaN also ends up as a plain play.
  if (!(fade_length > 0)) return play(name, mode);
  AnimationState* s = find(name, "cross-fade");
  if (!s) return false;
  // A clip already playing fades from its present weight, so fading back in halfway through a
  // fade-out does not jump.
  if (!s->enabled_) {
    s->enabled_ = true;
    s->weight_ = 0;
  }
  s->pending_stop_ = false;
  s->fade_to(1, fade_length);
  for (auto& o : states_) {
    if (o.get() == s || !o->enabled_ || (mode == PlayMode::stop_same_layer && o->layer_ != s->layer_)) continue;
    o->fade_to(0, fade_length);
    // A state already at weight 0 gets no fade, so step_fade() would never report its arrival; it
    // is stopped here instead.
    if (o->weight_ <= 0 && !o->fading()) o->stop_now();
  }
  return true;
}

void Animation::rewind() {
  for (auto& s : states_) s->time_ = 0;
}

bool Animation::rewind(std::string_view name) {
  AnimationState* s = find(name, "rewind");
  if (s) s->time_ = 0;
  return s != nullptr;
}

void Animation::stop() {
  for (auto& s : states_) s->stop_now();
}

bool Animation::stop(std::string_view name) {
  AnimationState* s = find(name, "stop");
  if (s) s->stop_now();
  return s != nullptr;
}

bool Animation::is_playing() const {
  for (auto& s : states_)
    if (s->enabled_) return true;
  return false;
}

bool Animation::is_playing(std::string_view name) const {
  const AnimationState* s = state(name);
  return s && s->enabled_;
}

// ---- the frame

void Animation::awake() { sync_states(); }

void Animation::on_enable() {
  if (play_automatically && !clip.empty()) play(clip);
}

void Animation::update() {
  sync_states();
  const float dt = time().delta_time;
  bool any = false;
  for (auto& p : states_) {
    AnimationState& s = *p;
    if (!s.enabled_) continue;
    any = true;
    s.time_ += dt * s.speed_;
    if (s.step_fade(dt)) s.pending_stop_ = true;
    // Finishing depends on direction, and at speed 0 a clip never finishes. With length 1.5, a
    // step from 1.49 to 1.51 marks the stop, while sample_time() still clamps to 1.5 for this
    // frame's pose.
    if (s.effective_wrap_mode() == WrapMode::once &&
        ((s.speed_ > 0 && s.time_ >= s.length_) || (s.speed_ < 0 && s.time_ <= 0)))
      s.pending_stop_ = true;
  }
  if (!any) return;
  // Blending has to come before the stops: stop_now() disables and rewinds, so the end pose of a
  // finished clip would never be written.
  evaluate();
  for (auto& s : states_)
    if (s->pending_stop_) {
      s->pending_stop_ = false;
      s->stop_now();
    }
}

void Animation::sample() {
  sync_states();
  evaluate();
}

// ---- blending

void Animation::bind_channels() {
  std::vector<Channel> old = std::move(channels_);
  channels_.clear();
  for (size_t si = 0; si < states_.size(); ++si) {
    const AnimationClip& c = clip_of(*states_[si]);
    for (size_t ti = 0; ti < c.tracks.size(); ++ti) {
      const AnimationTrack& t = c.tracks[ti];
      auto same = [&](const Channel& ch) {
        return ch.path == t.path && ch.property == t.property && ch.name == t.name;
      };
      auto it = std::find_if(channels_.begin(), channels_.end(), same);
      if (it == channels_.end()) {
        Channel ch;
        // Unbound channels are carried over too, so a missing path or property is not looked up or
        // logged again at each rebind.
        auto prev = std::find_if(old.begin(), old.end(), same);
        if (prev != old.end()) {
          ch = std::move(*prev);  // keeps its binding and the rest pose taken before any clip moved it
        } else {
          ch.path = t.path;
          ch.property = t.property;
          ch.name = t.name;
          GameObject* target = t.path.empty() ? &object() : object().find_child(t.path);
          std::string problem;
          if (!target)
            log::warn("{}: animation clip \"{}\" moves \"{}\", which is not a child of this object; skipped",
                      object().path(), c.name, t.path);
          else if (!ch.binding.bind(*target, t.property, t.name, &problem))
            log::warn("{}: animation clip \"{}\": {}; skipped", object().path(), c.name, problem);
          else if (t.property == AnimatedProperty::local_rotation)
            ch.binding.read_rotation(ch.rest_rotation);
          else
            ch.binding.read(ch.rest);
        }
        // Sized anew for reused channels as well, since the number of states may have changed.
        ch.track_of_state.assign(states_.size(), -1);
        channels_.push_back(std::move(ch));
        // push_back may move the vector's storage, so the iterator is taken again.
        it = channels_.end() - 1;
      }
      // If a clip has two tracks for the same channel, the later one replaces the earlier.
      it->track_of_state[si] = int(ti);
    }
  }
  channels_dirty_ = false;
}

void Animation::evaluate() {
  if (channels_dirty_) bind_channels();
  if (channels_.empty()) return;
  order_.resize(states_.size());
  // Sorted on every evaluation, because set_layer() changes a layer without telling the player.
  // Layers 0, 1, 0 give the order 1, 0, 2.
  for (size_t i = 0; i < order_.size(); ++i) {
    // Insertion by layer, highest first, keeping clip order within a layer.
    size_t j = i;
    while (j > 0 && states_[order_[j - 1]]->layer_ < states_[i]->layer_) {
      order_[j] = order_[j - 1];
      --j;
    }
    order_[j] = i;
  }
  for (Channel& ch : channels_)
    if (ch.binding.bound()) blend(ch);
}

void Animation::blend(Channel& ch) {
  const bool rotation = ch.property == AnimatedProperty::local_rotation;
  const int width = property_width(ch.property);
  AnimValue acc;
  acc.n = uint8_t(width);
  Quat q{0, 0, 0, 0};
  float remaining = 1, used = 0;
  auto add_rotation = [&](Quat r, float w) {
    // A quaternion and its negation are the same rotation. Flipping to the side of the sum keeps
    // two nearly equal poses from cancelling out.
    if (q.x * r.x + q.y * r.y + q.z * r.z + q.w * r.w < 0) r = {-r.x, -r.y, -r.z, -r.w};
    q = {q.x + r.x * w, q.y + r.y * w, q.z + r.z * w, q.w + r.w * w};
  };
  for (size_t k = 0; k < order_.size() && remaining > 1e-6f;) {
    const int layer = states_[order_[k]]->layer_;
    size_t e = k;
    float layer_sum = 0;
    for (; e < order_.size() && states_[order_[e]]->layer_ == layer; ++e) {
      const AnimationState& s = *states_[order_[e]];
      // Counts only the states that add to this channel, so a clip without a track for it takes no
      // weight from lower layers.
      if (s.enabled_ && s.weight_ > 0 && ch.track_of_state[order_[e]] >= 0) layer_sum += s.weight_;
    }
    if (layer_sum > 0) {
      // Weights are scaled down only when they sum above 1: 1 and 0.5 become 0.667 and 0.333. With
      // 0.6 and 0.2 they stay, and the next layer shares the remaining 0.2.
      const float scale = (layer_sum > 1 ? 1 / layer_sum : 1) * remaining;
      for (size_t i = k; i < e; ++i) {
        const AnimationState& s = *states_[order_[i]];
        int track = ch.track_of_state[order_[i]];
        if (!s.enabled_ || s.weight_ <= 0 || track < 0) continue;
        const float w = s.weight_ * scale;
        AnimValue v = clip_of(s).tracks[size_t(track)].sample(s.sample_time());
        if (rotation)
          add_rotation(Quat::euler(v.vec3()), w);
        else
          for (int c = 0; c < width; ++c) acc.v[c] += v.v[c] * w;
        used += w;
      }
      remaining -= remaining * std::min(layer_sum, 1.0f);
    }
    k = e;
  }
  // No clip contributed, so the property keeps its present value instead of falling back to rest.
  if (used <= 0) return;
  if (remaining > 0) {
    if (rotation)
      add_rotation(ch.rest_rotation, remaining);
    else
      for (int c = 0; c < width && c < ch.rest.n; ++c) acc.v[c] += ch.rest.v[c] * remaining;
  }
  // A value already in place is not written again: a held pose costs no transform change.
  if (rotation) {
    // A weighted sum of unit quaternions is in general shorter than 1, so it must be normalized
    // before use as a rotation.
    q = q.normalized();
    Quat now;
    if (ch.binding.read_rotation(now) && now == q) return;
    ch.binding.write_rotation(q);
  } else {
    AnimValue now;
    if (ch.binding.read(now) && now == acc) return;
    ch.binding.write(acc);
  }
}

}  // namespace nr
