// HttpClient: the engine's HTTP client, on libcurl's non-blocking (multi) interface.
//
// Rules every caller relies on:
// - Nothing blocks a frame. get() only queues the transfer; each poll() (run by the world at the
//   start of every frame, or by hand) advances all transfers without waiting and then reports
//   the ones that have ended. Host look-ups run on curl's resolver thread.
// - Callbacks run on the main thread, inside poll(), never inside get(). A callback may start
//   new requests or cancel others; a result cancelled before its callback ran is dropped.
// - cancel(id) ends a request silently: its callback is never called. abort_all() ends every
//   request and reports each as `cancelled` at the next poll, for waiters that must hear back.
//   Destroying the client ends every request silently.
// - Every transfer has a bounded timeout (see HttpRequest), follows at most 5 redirects, only
//   over http and https, and always verifies the TLS peer and host name. Loopback hosts are
//   reached directly, never through a proxy.
// - Network errors (refused = 7, timed out = 28, unknown host = 6, ...) are `network_error` with
//   curl's code and message; an answer with status >= 400 is `http_error`, body kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/service.h"
#include "engine/http/http_types.h"

namespace nr {

class HttpClient : public Service {
 public:
  using Done = std::function<void(const HttpResult&)>;

  HttpClient();
  ~HttpClient() override;
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  const char* service_name() const override { return "http"; }
  void frame_start(World&) override { poll(); }

  // Starts a GET; `done` is called once, from a later poll(). Returns the request's id (never 0).
  uint64_t get(HttpRequest request, Done done);
  // Ends a request without calling its callback. Unknown or finished ids are ignored.
  void cancel(uint64_t id);
  // Ends every pending request; each callback receives `cancelled` at the next poll().
  void abort_all();

  // Advances every transfer without waiting, then runs the callbacks of those that ended.
  void poll();

  // Requests started and not yet reported (transfers running or results waiting for poll).
  size_t pending() const;

  // Record and replay. A recording keeps every result delivered, with the request it answers
  // (requests count from 1 in the order of get()) and the poll that delivered it (polls count
  // from 1). Playing answers every request from such a list instead of the network, at the same
  // poll, so a replayed run hears back on the same frame; a request the list does not answer
  // never hears back.
  struct Answer {
    uint64_t request = 0;
    uint64_t poll = 0;
    HttpResult result;
  };
  void start_recording_answers();
  const std::vector<Answer>& recorded_answers() const;
  void play_answers(std::vector<Answer> answers);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace nr
