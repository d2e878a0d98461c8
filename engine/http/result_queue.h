// The HTTP client's ended requests waiting for their callbacks, shared by its transports.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "engine/http/http_types.h"

namespace nr::http {

class ResultQueue {
 public:
  using Done = std::function<void(const HttpResult&)>;

  void push(uint64_t id, Done done, HttpResult result);
  // A request that never started: a network error with this code and message.
  void reject(uint64_t id, Done done, int code, std::string message);
  // Drops a waiting result; it stays in its place so a delivery under way keeps its order.
  void cancel(uint64_t id);
  // Runs the callbacks of the results present now; those queued by the callbacks wait. `heard`
  // is told of each result before its callback (a recording of the run).
  void deliver(const std::function<void(uint64_t id, const HttpResult&)>& heard = {});
  size_t waiting() const;

  // A poll under way: one started from a callback of another (entered() false) must return at
  // once, or results would be delivered out of order.
  class Poll {
   public:
    explicit Poll(ResultQueue& q) : q_(q), entered_(!q.polling_) { q_.polling_ = true; }
    ~Poll() {
      if (entered_) q_.polling_ = false;
    }
    Poll(const Poll&) = delete;
    Poll& operator=(const Poll&) = delete;
    bool entered() const { return entered_; }

   private:
    ResultQueue& q_;
    bool entered_;
  };

 private:
  struct Ready {
    uint64_t id = 0;
    Done done;
    HttpResult result;
    bool cancelled = false;
  };
  std::deque<Ready> ready_;
  bool polling_ = false;
};

}  // namespace nr::http
