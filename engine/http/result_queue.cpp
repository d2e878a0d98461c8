/*
 * Holds ended requests in arrival order until deliver() hands each result to its callback;
 * cancel() only marks an entry, which deliver() later removes unheard.
 */
#include "engine/http/result_queue.h"

#include <utility>

namespace nr::http {

void ResultQueue::push(uint64_t id, Done done, HttpResult result) {
  ready_.push_back(Ready{id, std::move(done), std::move(result), false});
}

void ResultQueue::reject(uint64_t id, Done done, int code, std::string message) {
  HttpResult r;
  r.kind = HttpResultKind::network_error;
  r.curl_code = code;
  r.error = std::move(message);
  push(id, std::move(done), std::move(r));
}

void ResultQueue::cancel(uint64_t id) {
  for (auto& r : ready_) {
    if (r.id == id) r.cancelled = true;
  }
}

void ResultQueue::deliver(const std::function<void(uint64_t id, const HttpResult&)>& heard) {
  // The count is fixed up front: with 2 waiting, a third pushed by a callback stays for the next
  // call.
  for (size_t n = ready_.size(); n > 0 && !ready_.empty(); --n) {
    // Taken out before the calls, so a callback may push to ready_.
    Ready r = std::move(ready_.front());
    ready_.pop_front();
    if (!r.cancelled && heard) heard(r.id, r.result);
    if (!r.cancelled && r.done) r.done(r.result);
  }
}

size_t ResultQueue::waiting() const {
  size_t n = 0;
  for (const auto& r : ready_) n += r.cancelled ? 0 : 1;
  return n;
}

}  // namespace nr::http
