// SequenceRunner: starting, stopping and resuming the sequences of every component.
#include "engine/sequence/sequence_runner.h"

#include <algorithm>

#include "engine/log/log.h"

namespace nr {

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
  states_.push_back(std::move(st));
  resume(ref);
  return {this, ref.serial};
}

void SequenceRunner::stop(const Component& owner, Name name) {
  for (auto& s : states_)
    if (s->owner == &owner && (name.empty() || s->name == name)) s->dead = true;
}

void SequenceRunner::stop_all(const Component& owner) { stop(owner, Name()); }

int SequenceRunner::running_count(const Component& owner, Name name) const {
  int n = 0;
  for (auto& s : states_)
    if (!s->dead && s->owner == &owner && (name.empty() || s->name == name)) ++n;
  return n;
}

bool SequenceRunner::running(uint64_t serial) const {
  for (auto& s : states_)
    if (s->serial == serial) return !s->dead;
  return false;
}

void SequenceRunner::resume(SequenceState& s) {
  s.wait = WaitKind::none;
  s.condition = nullptr;
  s.running = true;
  s.current.resume();
  s.running = false;
  if (s.error) {
    auto e = s.error;
    s.dead = true;
    if (on_error) on_error(s.owner, "sequence step", e);
  } else if (s.root.done()) {
    s.dead = true;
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

void SequenceRunner::run_due() {
  size_t n = states_.size();
  for (size_t i = 0; i < n && i < states_.size(); ++i) {
    SequenceState& s = *states_[i];
    if (!due(s)) continue;
    if (s.wait == WaitKind::condition) {
      bool ready = false;
      try {
        ready = s.condition && s.condition();
      } catch (...) {
        s.dead = true;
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
    SequenceState& s = *states_[i];
    if (!s.dead && !s.running && s.wait == WaitKind::end_of_frame) resume(s);
  }
  collect();
}

void SequenceRunner::collect() {
  // Destroying a frame can run destructors that stop or start other sequences, so the dead are
  // taken out of the list first and destroyed after; repeat until nothing more has died.
  for (;;) {
    auto split = std::stable_partition(states_.begin(), states_.end(),
                                       [](const auto& s) { return !(s->dead && !s->running); });
    if (split == states_.end()) return;
    std::vector<std::unique_ptr<SequenceState>> gone(std::make_move_iterator(split),
                                                     std::make_move_iterator(states_.end()));
    states_.erase(split, states_.end());
    for (auto& s : gone)
      if (s->root) s->root.destroy();
  }
}

void SequenceRunner::clear() {
  for (auto& s : states_) s->dead = true;
  collect();
}

}  // namespace nr
