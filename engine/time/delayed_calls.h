// Delayed calls: a named operation of a component, run once after some seconds of game time.
// They wait while the time scale is 0, go on after their object is deactivated and end when it
// is destroyed. Calls due in the same frame fire in the order they were scheduled; two pending
// calls of one name both fire. Cancelling by name removes every pending call of that name.
// Each component counts its own pending calls, so a component without any costs nothing to cancel
// or destroy; the calls of destroyed components are dropped together once they are many.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/id.h"
#include "engine/core/name.h"

namespace nr {

class Component;
struct OpInfo;

class DelayedCalls {
 public:
  struct Entry {
    double due = 0;
    uint64_t order = 0;
    Component* target = nullptr;
    Id target_id{};
    Name name;
    const OpInfo* op = nullptr;          // a named operation, or
    std::function<void()> fn;            // an engine-internal call
    bool cancelled = false;
  };

  DelayedCalls();
  void schedule(Component& target, Name name, const OpInfo* op, double due);
  void schedule(Component& target, Name name, std::function<void()> fn, double due);
  void cancel(const Component& target, Name name);  // empty name: all of target's calls
  // Ends every call of a component being destroyed, without looking at the others.
  void forget(Component& target);
  bool pending(const Component& target, Name name) const;
  size_t size() const { return entries_.size() - dead_; }

  // Runs every call due at `now` that was scheduled before this pass, through `run` (which
  // guards and dispatches one entry). Calls scheduled by those calls wait for the next pass.
  void run_due(double now, const std::function<void(Entry&)>& run);
  void clear();

 private:
  Entry& add(Component& target, Name name, double due);
  bool of(const Entry& e, const Component& target, Name name) const;
  void left(const Entry& e);  // `e` is no longer among the pending calls
  void sweep();

  std::vector<Entry> entries_;
  std::vector<Entry> due_;  // reused each frame
  size_t dead_ = 0;         // entries of components forgotten, still in `entries_`
  bool running_ = false;
  uint64_t next_order_ = 1;
};

}  // namespace nr
