// MessagingEvent: an event of the push-messaging client. Handlers run in the client's frame
// step on the main thread; one that throws is logged and the others still run.
#pragma once

#include <exception>
#include <functional>
#include <vector>

#include "engine/log/log.h"

namespace nr {

template <class A>
class MessagingEvent {
 public:
  using Handler = std::function<void(const A&)>;

  void subscribe(Handler h) {
    if (h) handlers_.push_back(std::move(h));
  }
  size_t subscribers() const { return handlers_.size(); }

  void raise(const A& args) const {
    const std::vector<Handler> copy = handlers_;
    for (const Handler& h : copy) {
      try {
        h(args);
      } catch (const std::exception& e) {
        log::warn("push messaging: an event handler failed: {}", e.what());
      } catch (...) {
        log::warn("push messaging: an event handler failed");
      }
    }
  }

 private:
  std::vector<Handler> handlers_;
};

}  // namespace nr
