// SequenceRunner: starting, stopping and resuming the sequences of every component.
#include "engine/sequence/sequence_runner.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/log/log.h"

namespace nr {

SequenceRunner::SequenceRunner(const Time& time) : time_(time) {
  // Room for the sequences a level runs at once, so that starting and ending them while playing
  // does not grow the lists.
  states_.reserve(256);
  serials_.reserve(256);
  dead_.reserve(256);
  freeing_.reserve(256);
}

SequenceRunner::~SequenceRunner() { clear(); }

SequenceHandle SequenceRunner::start(Component& owner, Name name, Sequence seq) {
  Sequence::Handle h = seq.release();
  if (!h) return {};
  auto st = std::make_unique<SequenceState>();
  st->runner = this;
  st->serial = next_serial_++;
  st->name = name;
  st->owner = &owner;
  st->root = h;
  st->current = h;
  h.promise().state = st.get();
  SequenceState& ref = *st;
  ref.slot = states_.size();
  ref.next_owned = owner.sequences_;
  if (owner.sequences_) owner.sequences_->prev_owned = &ref;
  owner.sequences_ = &ref;
  states_.push_back(std::move(st));
  serials_.push_back(ref.serial);
  ++live_;
  resume(ref);
  return {this, ref.serial};
}

void SequenceRunner::kill(SequenceState& s) {
  if (s.dead) return;
  s.dead = true;
  dead_.push_back(&s);
}

void SequenceRunner::stop(const Component& owner, Name name) {
  for (SequenceState* s = owner.sequences_; s; s = s->next_owned)
    if (name.empty() || s->name == name) kill(*s);
}

void SequenceRunner::stop_all(const Component& owner) { stop(owner, Name()); }

int SequenceRunner::running_count(const Component& owner, Name name) const {
  int n = 0;
  for (const SequenceState* s = owner.sequences_; s; s = s->next_owned)
    if (!s->dead && (name.empty() || s->name == name)) ++n;
  return n;
}

bool SequenceRunner::running(uint64_t serial) const {
  // Serials grow in start order, which the list keeps; a freed place keeps its serial.
  auto it = std::lower_bound(serials_.begin(), serials_.end(), serial);
  if (it == serials_.end() || *it != serial) return false;
  const auto& s = states_[size_t(it - serials_.begin())];
  return s && !s->dead;
}

void SequenceRunner::resume(SequenceState& s) {
  s.wait = WaitKind::none;
  s.condition = nullptr;
  s.running = true;
  s.current.resume();
  s.running = false;
  if (s.error) {
    auto e = s.error;
    kill(s);
    if (on_error) on_error(s.owner, "sequence step", e);
  } else if (s.root.done()) {
    kill(s);
  }
}

bool SequenceRunner::due(const SequenceState& s) const {
  if (s.dead || s.running) return false;
  // Nothing that suspended during this frame resumes before the next one.
  if (s.suspended_frame >= time_.frame_count && s.wait != WaitKind::end_of_frame) return false;
  switch (s.wait) {
    case WaitKind::seconds: return time_.time >= s.until;
    case WaitKind::realtime_seconds: return time_.unscaled_time >= s.until;
    case WaitKind::frame: return true;
    case WaitKind::sequence: return !s.awaited.running();
    case WaitKind::condition: return true;  // checked by the caller, guarded
    case WaitKind::end_of_frame:
    case WaitKind::none: return false;
  }
  return false;
}

void SequenceRunner::compact() {
  if (states_.size() == live_) return;
  size_t w = 0;
  for (size_t r = 0; r < states_.size(); ++r)
    if (states_[r]) {
      states_[r]->slot = w;
      if (w != r) {
        states_[w] = std::move(states_[r]);
        serials_[w] = serials_[r];
      }
      ++w;
    }
  states_.resize(w);
  serials_.resize(w);
}

void SequenceRunner::run_due() {
  compact();
  size_t n = states_.size();
  for (size_t i = 0; i < n && i < states_.size(); ++i) {
    if (!states_[i]) continue;  // freed by a scene change inside an earlier step
    SequenceState& s = *states_[i];
    if (!due(s)) continue;
    if (s.wait == WaitKind::condition) {
      bool ready = false;
      try {
        ready = s.condition && s.condition();
      } catch (...) {
        kill(s);
        if (on_error) on_error(s.owner, "sequence condition", std::current_exception());
        continue;
      }
      if (!ready) continue;
    }
    resume(s);
  }
  collect();
}

void SequenceRunner::run_end_of_frame() {
  size_t n = states_.size();
  for (size_t i = 0; i < n && i < states_.size(); ++i) {
    if (!states_[i]) continue;
    SequenceState& s = *states_[i];
    if (!s.dead && !s.running && s.wait == WaitKind::end_of_frame) resume(s);
  }
  collect();
}

void SequenceRunner::collect() {
  // Destroying a frame can run destructors that stop or start other sequences, so each dead one
  // leaves every list before its frame is destroyed; repeat until nothing more has died.
  if (collecting_) return;
  collecting_ = true;
  while (!dead_.empty()) {
    freeing_.clear();
    size_t keep = 0;
    for (SequenceState* s : dead_)
      (s->running ? dead_[keep++] : freeing_.emplace_back()) = s;
    dead_.resize(keep);
    if (freeing_.empty()) break;  // the rest are executing: freed once they suspend
    for (size_t i = 0; i < freeing_.size(); ++i) {
      SequenceState* s = freeing_[i];
      std::unique_ptr<SequenceState> own = std::move(states_[s->slot]);
      if (s->prev_owned)
        s->prev_owned->next_owned = s->next_owned;
      else if (s->owner)
        s->owner->sequences_ = s->next_owned;
      if (s->next_owned) s->next_owned->prev_owned = s->prev_owned;
      --live_;
      if (own->root) own->root.destroy();
    }
  }
  freeing_.clear();
  collecting_ = false;
}

void SequenceRunner::clear() {
  for (auto& s : states_)
    if (s) kill(*s);
  collect();
  compact();
}

}  // namespace nr
