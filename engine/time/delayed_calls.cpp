// DelayedCalls: the queue of calls due in game time.
#include "engine/time/delayed_calls.h"

#include <algorithm>

#include "engine/core/component.h"

namespace nr {

namespace {
// A call whose component is gone or going away never runs.
bool gone(const DelayedCalls::Entry& e) { return !Liveness::alive(e.target_id) || e.target->destroy_pending(); }
}  // namespace

DelayedCalls::DelayedCalls() {
  // Room for a level's pending calls, so that scheduling while playing does not grow the list.
  entries_.reserve(256);
  due_.reserve(64);
}

DelayedCalls::Entry& DelayedCalls::add(Component& target, Name name, double due) {
  Entry& e = entries_.emplace_back();
  e.due = due;
  e.order = next_order_++;
  e.target = &target;
  e.target_id = target.id();
  e.name = name;
  ++target.pending_calls_;
  return e;
}

void DelayedCalls::schedule(Component& target, Name name, const OpInfo* op, double due) {
  if (target.destroy_pending()) return;
  add(target, name, due).op = op;
}

void DelayedCalls::schedule(Component& target, Name name, std::function<void()> fn, double due) {
  if (target.destroy_pending()) return;
  add(target, name, due).fn = std::move(fn);
}

bool DelayedCalls::of(const Entry& e, const Component& target, Name name) const {
  return e.target_id == target.id() && (name.empty() || e.name == name);
}

// A forgotten component's entries have a count of 0 on it (no call is scheduled on a component
// being destroyed), so the count an entry leaves is told from the component.
void DelayedCalls::left(const Entry& e) {
  if (Liveness::alive(e.target_id) && e.target->pending_calls_ > 0)
    --e.target->pending_calls_;
  else if (dead_ > 0)
    --dead_;
}

void DelayedCalls::cancel(const Component& target, Name name) {
  if (running_)
    for (Entry& e : due_)
      if (of(e, target, name)) e.cancelled = true;
  if (target.pending_calls_ == 0) return;
  std::erase_if(entries_, [&](const Entry& e) {
    if (!of(e, target, name)) return false;
    left(e);
    return true;
  });
}

void DelayedCalls::forget(Component& target) {
  if (running_)
    for (Entry& e : due_)
      if (e.target_id == target.id()) e.cancelled = true;
  if (target.pending_calls_ == 0) return;
  dead_ += target.pending_calls_;
  target.pending_calls_ = 0;
  // Dropped together once they are half the list: each destroy stays constant on average.
  if (dead_ > 32 && dead_ * 2 > entries_.size()) sweep();
}

void DelayedCalls::sweep() {
  std::erase_if(entries_, [&](const Entry& e) {
    if (!gone(e) || (Liveness::alive(e.target_id) && e.target->pending_calls_ > 0)) return false;
    left(e);
    return true;
  });
  dead_ = 0;
}

bool DelayedCalls::pending(const Component& target, Name name) const {
  if (target.pending_calls_ == 0) return false;
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return of(e, target, name); });
}

void DelayedCalls::clear() {
  for (Entry& e : entries_)
    if (Liveness::alive(e.target_id)) e.target->pending_calls_ = 0;
  entries_.clear();
  dead_ = 0;
}

void DelayedCalls::run_due(double now, const std::function<void(Entry&)>& run) {
  if (entries_.empty() || running_) return;
  due_.clear();
  // The due ones move out in their scheduling order; the rest close up behind them in theirs.
  size_t w = 0;
  for (size_t r = 0; r < entries_.size(); ++r) {
    Entry& e = entries_[r];
    if (e.due > now) {
      if (w != r) entries_[w] = std::move(e);
      ++w;
      continue;
    }
    left(e);
    if (!gone(e)) due_.push_back(std::move(e));
  }
  entries_.erase(entries_.begin() + long(w), entries_.end());
  if (due_.empty()) return;
  running_ = true;
  for (size_t i = 0; i < due_.size(); ++i) {
    if (due_[i].cancelled) continue;
    run(due_[i]);
  }
  running_ = false;
  due_.clear();
}

}  // namespace nr
