// HttpClient in the browser, on its fetch(): the browser runs each transfer on its own and
// hands the ended ones back between frames; poll() passes them on to their callbacks on the main
// thread, as the desktop client does. Results, limits and timeouts are the same; the codes of
// network errors are the ones the desktop client reports (7 no connection, 28 timed out,
// 1 not http or https). The browser follows redirects itself and sets its own user agent.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/http/http_client.h"
#include "engine/http/request_checks.h"
#include "engine/http/result_queue.h"
#include "engine/log/log.h"

namespace nr {

using http::header_acceptable;
using http::without_query;

namespace {

constexpr int kUnsupportedProtocol = 1;
constexpr int kBadArgument = 43;
constexpr size_t kMaxHeaderBytes = size_t{256} << 10;

bool http_or_https(std::string_view url) {
  auto starts = [&](std::string_view scheme) {
    if (url.size() < scheme.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i)
      if ((url[i] | 0x20) != scheme[i]) return false;
    return true;
  };
  return starts("http://") || starts("https://");
}

// Where the browser's ended transfers go: the client that started them.
struct FetchSink {
  // kind: 0 no answer, 1 body over the limit, 2 a whole answer.
  virtual void finished(uint32_t key, int kind, int code, int status, std::string_view header_text,
                        std::string body, std::string error) = 0;

 protected:
  ~FetchSink() = default;
};

// Every transfer in the browser, by its key, with the client that started it: a transfer
// ends after its client only when aborted, and an aborted one never comes back.
std::unordered_map<uint32_t, FetchSink*>& owners() {
  static std::unordered_map<uint32_t, FetchSink*> map;
  return map;
}

uint32_t next_key() {
  static uint32_t key = 0;
  return ++key;
}

}  // namespace

// The browser's side of a transfer. The page calls nr_http_finished(key, ...) once per key that
// was not aborted; buffers it passes are the program's to free.
EM_JS(void, nr_http_start,
      (uint32_t key, const char* url, const char* headers, double timeout_ms, double max_body), {
  const controller = new AbortController();
  const transfers = Module.nrHttp || (Module.nrHttp = new Map());
  const state = {controller, aborted: false, timedOut: false};
  transfers.set(key, state);
  const timer = setTimeout(() => { state.timedOut = true; controller.abort(); }, timeout_ms);
  const lf = String.fromCharCode(10);
  const lines = UTF8ToString(headers).split(lf);
  const sent = new Headers();
  for (let i = 0; i + 1 < lines.length; i += 2) sent.append(lines[i], lines[i + 1]);
  const copy = (bytes) => {
    const ptr = _malloc(bytes.length + 1);
    HEAPU8.set(bytes, ptr);
    HEAPU8[ptr + bytes.length] = 0;
    return ptr;
  };
  const text = (s) => copy(new TextEncoder().encode(s));
  const finish = (kind, code, status, headerText, body, error) => {
    clearTimeout(timer);
    transfers.delete(key);
    if (state.aborted) return;
    const b = body || new Uint8Array(0);
    Module._nr_http_finished(key, kind, code, status, text(headerText), copy(b), b.length, text(error));
  };
  (async () => {
    let response;
    try {
      response = await fetch(UTF8ToString(url), {headers: sent, signal: controller.signal,
                                                 redirect: "follow", cache: "no-store"});
    } catch (e) {
      finish(0, state.timedOut ? 28 : 7, 0, "", null,
             state.timedOut ? "the transfer timed out" : "could not connect: " + e.message);
      return;
    }
    let headerText = "";
    response.headers.forEach((value, name) => { headerText += name + ": " + value + String.fromCharCode(13) + lf; });
    const chunks = [];
    let size = 0;
    try {
      const reader = response.body ? response.body.getReader() : null;
      while (reader) {
        const {done, value} = await reader.read();
        if (done) break;
        size += value.length;
        if (size > max_body) {
          controller.abort();
          finish(1, 63, response.status, headerText, null, "");
          return;
        }
        chunks.push(value);
      }
    } catch (e) {
      finish(0, state.timedOut ? 28 : 56, response.status, headerText, null,
             state.timedOut ? "the transfer timed out" : "the answer broke off: " + e.message);
      return;
    }
    const body = new Uint8Array(size);
    let at = 0;
    for (const c of chunks) { body.set(c, at); at += c.length; }
    finish(2, 0, response.status, headerText, body, "");
  })();
});

EM_JS(void, nr_http_abort, (uint32_t key), {
  const state = Module.nrHttp && Module.nrHttp.get(key);
  if (!state) return;
  state.aborted = true;
  state.controller.abort();
  Module.nrHttp.delete(key);
});

struct HttpClient::Impl final : FetchSink {
  struct Transfer {
    uint64_t id = 0;
    std::string url;
    Done done;
    size_t max_body = 0;
  };

  std::unordered_map<uint32_t, Transfer> running;  // by key
  http::ResultQueue ready;
  uint64_t next_id = 1;

  ~Impl() {
    for (auto& [key, t] : running) {
      nr_http_abort(key);
      owners().erase(key);
    }
  }

  void reject(uint64_t id, Done done, int code, std::string message) {
    ready.reject(id, std::move(done), static_cast<int>(code), std::move(message));
  }

  void abort(uint32_t key) {
    nr_http_abort(key);
    owners().erase(key);
    running.erase(key);
  }

  void finished(uint32_t key, int kind, int code, int status, std::string_view header_text,
                std::string body, std::string error) override {
    auto it = running.find(key);
    if (it == running.end()) return;
    Transfer& t = it->second;
    HttpResult r;
    r.status = status;
    r.curl_code = code;
    for (size_t at = 0; at < header_text.size();) {
      size_t end = header_text.find("\r\n", at);
      if (end == std::string_view::npos) end = header_text.size();
      std::string_view line = header_text.substr(at, end - at);
      if (size_t colon = line.find(": "); colon != std::string_view::npos)
        r.headers.emplace_back(std::string(line.substr(0, colon)), std::string(line.substr(colon + 2)));
      at = end + 2;
    }
    if (kind == 1 || header_text.size() > kMaxHeaderBytes) {
      r.kind = HttpResultKind::too_large;
      r.error = header_text.size() > kMaxHeaderBytes
                    ? fmt::format("the answer's headers are over {} bytes", kMaxHeaderBytes)
                    : fmt::format("the answer is larger than the limit of {} bytes", t.max_body);
    } else if (kind == 0) {
      r.kind = HttpResultKind::network_error;
      r.error = std::move(error);
    } else {
      r.kind = status >= 400 ? HttpResultKind::http_error : HttpResultKind::ok;
      r.body = std::move(body);
    }
    log::debug("http: GET {} -> {} (status {}, code {})", without_query(t.url), to_string(r.kind),
               r.status, r.curl_code);
    ready.push(t.id, std::move(t.done), std::move(r));
    owners().erase(key);
    running.erase(it);
  }
};

}  // namespace nr

extern "C" EMSCRIPTEN_KEEPALIVE void nr_http_finished(uint32_t key, int kind, int code, int status,
                                                      char* headers, char* body, int body_len,
                                                      char* error) {
  std::string header_text(headers), body_bytes(body, size_t(body_len)), error_text(error);
  std::free(headers);
  std::free(body);
  std::free(error);
  auto& sinks = nr::owners();
  auto it = sinks.find(key);
  if (it == sinks.end()) return;  // its client is gone
  it->second->finished(key, kind, code, status, header_text, std::move(body_bytes),
                       std::move(error_text));
}

namespace nr {

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {}

HttpClient::~HttpClient() = default;

uint64_t HttpClient::get(HttpRequest request, Done done) {
  Impl& m = *impl_;
  const uint64_t id = m.next_id++;
  std::string header_lines;
  for (const auto& [name, value] : request.headers) {
    if (!header_acceptable(name, value)) {
      log::warn("http: GET {} not sent: a request header has an invalid name or a line break",
                without_query(request.url));
      m.reject(id, std::move(done), kBadArgument,
               "request header rejected: a name must be a plain token and a value a single line");
      return id;
    }
    header_lines += name + "\n" + value + "\n";
  }
  if (!http_or_https(request.url)) {
    m.reject(id, std::move(done), kUnsupportedProtocol, "only http and https addresses are fetched");
    return id;
  }
  const uint32_t key = next_key();
  const double timeout_ms = request.effective_timeout_seconds() * 1000.0;
  const double max_body = double(request.max_body_bytes);
  Impl::Transfer& t = m.running[key];
  t.id = id;
  t.url = std::move(request.url);
  t.done = std::move(done);
  t.max_body = request.max_body_bytes;
  owners()[key] = &m;
  nr_http_start(key, t.url.c_str(), header_lines.c_str(), timeout_ms, max_body);
  return id;
}

void HttpClient::cancel(uint64_t id) {
  Impl& m = *impl_;
  for (auto& [key, t] : m.running) {
    if (t.id == id) {
      m.abort(key);
      return;
    }
  }
  m.ready.cancel(id);
}

void HttpClient::abort_all() {
  Impl& m = *impl_;
  std::vector<std::pair<uint64_t, uint32_t>> started;
  for (const auto& [key, t] : m.running) started.emplace_back(t.id, key);
  std::sort(started.begin(), started.end());  // report in the order they were started
  for (auto [id, key] : started) {
    HttpResult r;
    r.kind = HttpResultKind::cancelled;
    r.error = "cancelled";
    Done done = std::move(m.running[key].done);
    m.abort(key);
    m.ready.push(id, std::move(done), std::move(r));
  }
}

void HttpClient::poll() {
  Impl& m = *impl_;
  const http::ResultQueue::Poll guard(m.ready);
  if (!guard.entered()) return;
  // Only results present now; those queued by the callbacks wait for the next poll.
  m.ready.deliver();
}

size_t HttpClient::pending() const {
  const Impl& m = *impl_;
  return m.running.size() + m.ready.waiting();
}

// A page records and replays no network: its answers come from the browser as they come.
void HttpClient::start_recording_answers() {}

const std::vector<HttpClient::Answer>& HttpClient::recorded_answers() const {
  static const std::vector<Answer> none;
  return none;
}

void HttpClient::play_answers(std::vector<Answer>) {}

}  // namespace nr
