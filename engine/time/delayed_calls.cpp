#include "engine/time/delayed_calls.h"

#include <algorithm>

#include "engine/core/component.h"

namespace nr {

void DelayedCalls::schedule(Component& target, Name name, const OpInfo* op, double due) {
  Entry e;
  e.due = due;
  e.order = next_order_++;
  e.target = &target;
  e.target_id = target.id();
  e.name = name;
  e.op = op;
  entries_.push_back(std::move(e));
}

void DelayedCalls::schedule(Component& target, Name name, std::function<void()> fn, double due) {
  Entry e;
  e.due = due;
  e.order = next_order_++;
  e.target = &target;
  e.target_id = target.id();
  e.name = name;
  e.fn = std::move(fn);
  entries_.push_back(std::move(e));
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
