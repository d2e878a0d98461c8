// DelayedCalls: the queue of calls due in game time.
#include "engine/time/delayed_calls.h"

#include <algorithm>

#include "engine/core/component.h"

namespace nr {

DelayedCalls::Entry& DelayedCalls::add(Component& target, Name name, double due) {
  Entry& e = entries_.emplace_back();
  e.due = due;
  e.order = next_order_++;
  e.target = &target;
  e.target_id = target.id();
  e.name = name;
  return e;
}

void DelayedCalls::schedule(Component& target, Name name, const OpInfo* op, double due) {
  add(target, name, due).op = op;
}

void DelayedCalls::schedule(Component& target, Name name, std::function<void()> fn, double due) {
  add(target, name, due).fn = std::move(fn);
}

void DelayedCalls::cancel(const Component& target, Name name) {
  std::erase_if(entries_, [&](const Entry& e) { return e.target == &target && (name.empty() || e.name == name); });
  for (Entry& e : due_)
    if (e.target == &target && (name.empty() || e.name == name)) e.cancelled = true;
}

bool DelayedCalls::pending(const Component& target, Name name) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return e.target == &target && (name.empty() || e.name == name); });
}

void DelayedCalls::run_due(double now, const std::function<void(Entry&)>& run) {
  if (entries_.empty()) return;
  due_.clear();
  // Entries keep their scheduling order in the vector, so a stable partition keeps it too.
  auto split = std::stable_partition(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.due > now; });
  if (split == entries_.end()) return;
  std::move(split, entries_.end(), std::back_inserter(due_));
  entries_.erase(split, entries_.end());
  for (size_t i = 0; i < due_.size(); ++i) {
    if (due_[i].cancelled) continue;
    run(due_[i]);
  }
  due_.clear();
}

}  // namespace nr
