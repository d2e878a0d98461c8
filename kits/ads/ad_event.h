// AdEvent: an event of an ad object (loaded, failed to load, closed, rewarded, ...). Handlers
// are kept as long as the object that raises them, and an object lives on while it has work
// pending (a dropped interstitial that is still on screen still reports its close), so a handler
// must itself check that what it calls still exists. Events are raised only by the network's
// frame step, on the main thread, never inside the call that caused them.
#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <vector>

#include "engine/log/log.h"

namespace nr {

template <class... A>
class AdEvent {
 public:
  using Handler = std::function<void(const A&...)>;

  void subscribe(Handler h) {
    if (h) handlers_.push_back(std::move(h));
  }
  size_t subscribers() const { return handlers_.size(); }

  // Every handler runs; one that throws is logged and the others still run, as an SDK does.
  void raise(const A&... args) const {
    const std::vector<Handler> copy = handlers_;  // a handler may subscribe more
    for (const Handler& h : copy) {
      try {
        h(args...);
      } catch (const std::exception& e) {
        log::warn("ads: an event handler failed: {}", e.what());
      } catch (...) {
        log::warn("ads: an event handler failed");
      }
    }
  }

 private:
  std::vector<Handler> handlers_;
};

}  // namespace nr
