// HttpClient on libcurl's multi interface: one easy handle per transfer, advanced by poll()
// without waiting, results handed to their callbacks on the main thread.
#include "engine/http/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/http/request_checks.h"
#include "engine/http/result_queue.h"
#include "engine/log/log.h"

namespace nr {

using http::header_acceptable;
using http::without_query;

namespace {

constexpr long kMaxRedirects = 5;
// The answer's header lines (over every redirect) may not exceed this; a server that streams
// headers forever ends as too_large like an endless body.
constexpr size_t kMaxHeaderBytes = size_t{256} << 10;

struct EasyDeleter {
  void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
struct MultiDeleter {
  void operator()(CURLM* m) const { curl_multi_cleanup(m); }
};
struct SlistDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
struct UrlDeleter {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
struct CurlStringDeleter {
  void operator()(char* s) const { curl_free(s); }
};

using EasyPtr = std::unique_ptr<CURL, EasyDeleter>;
using MultiPtr = std::unique_ptr<CURLM, MultiDeleter>;
using SlistPtr = std::unique_ptr<curl_slist, SlistDeleter>;

// However many clients are made, curl's global setup runs once. A failure is only logged; requests
// then fail through their own checks.
void global_init_once() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) log::error("http: curl could not start");
  });
}

// An exact comparison, so the host must already be in lower case, as host_of() returns it. The
// bracketed form is how an IPv6 host appears in a URL.
bool is_loopback_host(std::string_view host) {
  return host == "127.0.0.1" || host == "localhost" || host == "[::1]" || host == "::1";
}

// Uses curl's own URL parser so that the host judged here is the one the transfer connects to. A
// URL that does not parse gives an empty string, which matches no loopback name.
std::string host_of(const std::string& url) {
  std::unique_ptr<CURLU, UrlDeleter> u(curl_url());
  if (!u || curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return {};
  char* raw = nullptr;
  if (curl_url_get(u.get(), CURLUPART_HOST, &raw, 0) != CURLUE_OK) return {};
  // The string belongs to curl and has to go back through curl_free, hence the owner with its own
  // deleter.
  std::unique_ptr<char, CurlStringDeleter> host(raw);
  std::string out(host.get());
  // Lowers ASCII letters only, independent of the locale.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
  return out;
}

// Header lines arrive with their line ending, so the back also loses CR and LF.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) {
    s.remove_suffix(1);
  }
  return s;
}

}  // namespace

struct HttpClient::Impl {
  // curl keeps raw pointers to this object (callback data, error buffer, private pointer), so its
  // address must not change while the handle lives. The map therefore holds it by unique_ptr, and
  // rehashing moves only the pointer.
  struct Transfer {
    uint64_t id = 0;
    std::string url;
    EasyPtr easy;
    SlistPtr headers;
    Done done;
    HttpResult result;
    size_t max_body = 0;
    size_t header_bytes = 0;
    // Set by the callbacks, because curl itself reports a transfer they stop only as a failed
    // write.
    bool too_large = false;
    char error[CURL_ERROR_SIZE] = {};
  };


  MultiPtr multi;
  std::unordered_map<uint64_t, std::unique_ptr<Transfer>> running;
  http::ResultQueue ready;
  uint64_t next_id = 1;
  uint64_t polls = 0;
  bool recording = false;
  std::vector<Answer> recorded;
  bool playing = false;
  std::vector<Answer> script;  // the answers to give, in the order they came
  size_t next_answer = 0;
  std::unordered_map<uint64_t, Done> awaiting;  // playing: requests not answered yet

  // Each handle leaves the multi handle before it is cleaned up. Transfers still running end here
  // without their callbacks being called.
  ~Impl() {
    for (auto& [id, t] : running) curl_multi_remove_handle(multi.get(), t->easy.get());
    running.clear();
  }

  static size_t on_body(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // Compared by subtraction, which cannot wrap since the body never exceeds max_body, while a
    // sum could overflow. With a limit of 100 and 90 stored, a chunk of 11 is refused and one of
    // 10 accepted.
    if (bytes > t->max_body - t->result.body.size()) {
      t->too_large = true;
      return 0;  // ends the transfer
    }
    t->result.body.append(data, bytes);
    return bytes;
  }

  static size_t on_header(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // Counted before parsing and never reset at a redirect, so the limit covers the whole chain of
    // answers.
    t->header_bytes += bytes;
    if (t->header_bytes > kMaxHeaderBytes) {
      t->too_large = true;
      return 0;
    }
    std::string_view line(data, bytes);
    if (line.empty()) return bytes;
    auto& headers = t->result.headers;
    if (line.substr(0, 5) == "HTTP/") {
      // The byte count stays as it is; only the parsed fields are dropped.
      headers.clear();  // a new answer (redirect or interim status): keep only the last one's
    } else if ((line.front() == ' ' || line.front() == '\t') && !headers.empty()) {
      // A line starting with a blank continues the previous value and is joined by one space: "a"
      // followed by "  b" becomes "a b".
      const std::string_view more = trim(line);
      if (!more.empty()) {
        headers.back().second += ' ';
        headers.back().second += more;
      }
    } else if (const size_t colon = line.find(':'); colon != std::string_view::npos) {
      // Splits at the first colon, so a value such as "10:30" stays whole. The blank line that
      // ends the headers has no colon and adds nothing.
      headers.emplace_back(std::string(trim(line.substr(0, colon))),
                           std::string(trim(line.substr(colon + 1))));
    }
    return bytes;
  }

  // Turns curl's outcome into the result kind. Size comes first, because a transfer stopped by a
  // callback also carries an error code and would otherwise pass for a network failure.
  void finish(Transfer& t, CURLcode code) {
    HttpResult& r = t.result;
    long status = 0;
    curl_easy_getinfo(t.easy.get(), CURLINFO_RESPONSE_CODE, &status);
    r.status = static_cast<int>(status);
    r.curl_code = static_cast<int>(code);
    if (t.too_large || code == CURLE_FILESIZE_EXCEEDED) {
      r.kind = HttpResultKind::too_large;
      // Both limits set the same flag, so the header count tells which of them was passed.
      r.error = t.header_bytes > kMaxHeaderBytes
                    ? fmt::format("the answer's headers are over {} bytes", kMaxHeaderBytes)
                    : fmt::format("the answer is larger than the limit of {} bytes", t.max_body);
      r.body.clear();  // a cut-off document must not pass for a whole one
    } else if (code != CURLE_OK) {
      r.kind = HttpResultKind::network_error;
      // The handle's own message is more specific but may be empty, so the generic text for the
      // code stands in.
      r.error = t.error[0] != '\0' ? std::string(t.error) : std::string(curl_easy_strerror(code));
      r.body.clear();
    } else {
      // A status of 400 or more is an answer that arrived whole, so its body is kept for the
      // caller, unlike in the two cases above.
      r.kind = status >= 400 ? HttpResultKind::http_error : HttpResultKind::ok;
    }
    log::debug("http: GET {} -> {} (status {}, curl {})", without_query(t.url), to_string(r.kind),
               r.status, r.curl_code);
  }

  // Refusals go through the result queue like any other outcome, so get() never runs the callback
  // itself.
  void reject(uint64_t id, Done done, CURLcode code, std::string message) {
    ready.reject(id, std::move(done), static_cast<int>(code), std::move(message));
  }

  // Sets every option of a transfer; false when curl refuses one (out of memory, mostly).
  bool configure(Transfer& t, const HttpRequest& request) {
    CURL* h = t.easy.get();
    // curl takes whole milliseconds: 2.5 seconds become 2500.
    const auto timeout_ms = static_cast<long>(request.effective_timeout_seconds() * 1000.0);
    // max_body is unsigned and may be larger than curl's signed offset can hold; clamping keeps
    // the cast from turning negative.
    const auto max_file = static_cast<curl_off_t>(
        std::min<uintmax_t>(t.max_body, static_cast<uintmax_t>(std::numeric_limits<curl_off_t>::max())));
    bool ok = true;
    // Remembers any failure: once ok is false, later successes do not restore it, so one check at
    // the end covers every option.
    auto set = [&](CURLcode c) { ok = ok && c == CURLE_OK; };
    set(curl_easy_setopt(h, CURLOPT_URL, t.url.c_str()));
    set(curl_easy_setopt(h, CURLOPT_HTTPGET, 1L));
    set(curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L));
    set(curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https"));
    set(curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
    set(curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L));
    set(curl_easy_setopt(h, CURLOPT_MAXREDIRS, kMaxRedirects));
    // Certificates are always checked: the configuration decides what the game shows.
    set(curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L));
    set(curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L));
    set(curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, timeout_ms));
    set(curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, timeout_ms));
    // To curl 0 means no limit, so a limit of zero is left out here and enforced by on_body()
    // alone.
    if (max_file > 0) set(curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, max_file));
    set(curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, ""));  // the limit counts decoded bytes
    set(curl_easy_setopt(h, CURLOPT_USERAGENT, "Nightrun"));
    set(curl_easy_setopt(h, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L));
    set(curl_easy_setopt(h, CURLOPT_ERRORBUFFER, t.error));
    set(curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &Impl::on_body));
    set(curl_easy_setopt(h, CURLOPT_WRITEDATA, &t));
    set(curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &Impl::on_header));
    set(curl_easy_setopt(h, CURLOPT_HEADERDATA, &t));
    set(curl_easy_setopt(h, CURLOPT_PRIVATE, &t));
    // A proxy taken from the environment could not reach this machine's own loopback address, so
    // such hosts are contacted directly.
    if (is_loopback_host(host_of(t.url))) set(curl_easy_setopt(h, CURLOPT_NOPROXY, "*"));

    for (const auto& [name, value] : request.headers) {
      // "Name;" sends a header with an empty value ("Name:" would remove it).
      const std::string line = value.empty() ? name + ";" : name + ": " + value;
      curl_slist* grown = curl_slist_append(t.headers.get(), line.c_str());
      // A failed append leaves the old list untouched, still owned by t.headers and freed with the
      // transfer.
      if (grown == nullptr) return false;
      // Append returns the head of the list, which from the second header on is the pointer
      // already held. Releasing first keeps reset() from freeing the list it is about to store.
      t.headers.release();
      t.headers.reset(grown);
    }
    // curl does not copy the list, which is why the Transfer owns it for as long as the handle may
    // use it.
    if (t.headers) set(curl_easy_setopt(h, CURLOPT_HTTPHEADER, t.headers.get()));
    return ok;
  }

  void remove_running(Transfer& t) { curl_multi_remove_handle(multi.get(), t.easy.get()); }
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {
  global_init_once();
  // A null multi handle leaves the client usable: get() then rejects each request through the
  // queue.
  impl_->multi.reset(curl_multi_init());
  if (!impl_->multi) log::error("http: curl could not make a transfer set");
}

HttpClient::~HttpClient() = default;

// Always returns a fresh id, even for a request that fails at once; the failure arrives later as a
// result under that id.
uint64_t HttpClient::get(HttpRequest request, Done done) {
  Impl& m = *impl_;
  const uint64_t id = m.next_id++;
  // While playing, nothing goes to the network. Ids come from the same counter, which is how a
  // scripted answer finds its request.
  if (m.playing) {
    m.awaiting[id] = std::move(done);
    return id;
  }

  for (const auto& [name, value] : request.headers) {
    if (!header_acceptable(name, value)) {
      log::warn("http: GET {} not sent: a request header has an invalid name or a line break",
                without_query(request.url));
      m.reject(id, std::move(done), CURLE_BAD_FUNCTION_ARGUMENT,
               "request header rejected: a name must be a plain token and a value a single line");
      return id;
    }
  }
  if (!m.multi) {
    m.reject(id, std::move(done), CURLE_FAILED_INIT, "the HTTP client could not start");
    return id;
  }

  auto t = std::make_unique<Impl::Transfer>();
  t->id = id;
  t->url = std::move(request.url);
  t->max_body = request.max_body_bytes;
  t->easy.reset(curl_easy_init());
  if (!t->easy) {
    m.reject(id, std::move(done), CURLE_FAILED_INIT, "could not make a transfer");
    return id;
  }
  if (!m.configure(*t, request)) {
    m.reject(id, std::move(done), CURLE_OUT_OF_MEMORY, "could not set up the transfer");
    return id;
  }
  if (const CURLMcode mc = curl_multi_add_handle(m.multi.get(), t->easy.get()); mc != CURLM_OK) {
    m.reject(id, std::move(done), CURLE_FAILED_INIT, curl_multi_strerror(mc));
    return id;
  }
  // Handed over only once curl has accepted the transfer, since the refusals above still need the
  // callback.
  t->done = std::move(done);
  m.running.emplace(id, std::move(t));
  return id;
}

// An id may be waiting for a scripted answer, running, or finished and queued, so all three places
// are tried. A request dropped from the first two never has its callback called, unlike with
// abort_all().
void HttpClient::cancel(uint64_t id) {
  Impl& m = *impl_;
  m.awaiting.erase(id);
  if (auto it = m.running.find(id); it != m.running.end()) {
    // The handle must leave the multi handle before erasing the entry frees it.
    m.remove_running(*it->second);
    m.running.erase(it);
    return;
  }
  m.ready.cancel(id);
}

void HttpClient::abort_all() {
  Impl& m = *impl_;
  // The ids are copied out because the loop below erases from the map it would be walking; the map
  // also has no order of its own.
  std::vector<uint64_t> ids;
  ids.reserve(m.running.size());
  for (const auto& [id, t] : m.running) ids.push_back(id);
  std::sort(ids.begin(), ids.end());  // report in the order they were started
  for (uint64_t id : ids) {
    auto it = m.running.find(id);
    Impl::Transfer& t = *it->second;
    m.remove_running(t);
    HttpResult r;
    r.kind = HttpResultKind::cancelled;
    r.error = "cancelled";
    // Callbacks receive the cancelled result when the queue is next delivered, not inside this
    // call. Queued results and requests awaiting a scripted answer are left as they are.
    m.ready.push(id, std::move(t.done), std::move(r));
    m.running.erase(it);
  }
}

void HttpClient::poll() {
  Impl& m = *impl_;
  const http::ResultQueue::Poll guard(m.ready);
  // Returns before the counter moves, so the poll numbers in recorded answers count only rounds
  // that did work.
  if (!guard.entered()) return;
  ++m.polls;

  if (m.playing) {
    // Gives every answer due by now and stops at the first later one, so the script must be
    // ordered by poll. With answers at polls 3, 3 and 7, the third poll gives two and the seventh
    // the last.
    for (; m.next_answer < m.script.size() && m.script[m.next_answer].poll <= m.polls; ++m.next_answer) {
      const Answer& a = m.script[m.next_answer];
      auto it = m.awaiting.find(a.request);
      // The request was cancelled or not made, so its answer is passed over.
      if (it == m.awaiting.end()) continue;
      // Taken out of the map before the call, because the callback may start or cancel requests
      // and so invalidate the iterator.
      Done done = std::move(it->second);
      m.awaiting.erase(it);
      if (done) done(a.result);
    }
    return;
  }

  if (!m.running.empty()) {
    int still_running = 0;
    // Does whatever work is ready and returns without waiting, so the game's frame is not held up.
    curl_multi_perform(m.multi.get(), &still_running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(m.multi.get(), &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      // The message is no longer valid once the handle is removed, so the handle and code are
      // copied out first.
      CURL* easy = msg->easy_handle;
      const CURLcode code = msg->data.result;
      char* priv = nullptr;
      curl_easy_getinfo(easy, CURLINFO_PRIVATE, &priv);
      auto* t = reinterpret_cast<Impl::Transfer*>(priv);
      curl_multi_remove_handle(m.multi.get(), easy);
      m.finish(*t, code);
      // Callback and result move to the queue before the erase below destroys the transfer.
      m.ready.push(t->id, std::move(t->done), std::move(t->result));
      m.running.erase(t->id);
    }
  }

  // Only results present now; those queued by the callbacks wait for the next poll.
  if (m.recording)
    m.ready.deliver([&m](uint64_t id, const HttpResult& r) { m.recorded.push_back(Answer{id, m.polls, r}); });
  else
    m.ready.deliver();
}

// Starting again discards what was recorded before. Each answer is stored with its request id and
// poll number as it is delivered.
void HttpClient::start_recording_answers() {
  impl_->recording = true;
  impl_->recorded.clear();
}

const std::vector<HttpClient::Answer>& HttpClient::recorded_answers() const { return impl_->recorded; }

// Neither the id counter nor the poll counter is reset, so a recording lines up only if requests
// are made in the same order and both counters stand where they did when recording began.
void HttpClient::play_answers(std::vector<Answer> answers) {
  Impl& m = *impl_;
  m.playing = true;
  m.script = std::move(answers);
  m.next_answer = 0;
}

// Includes results that have finished but not been delivered; a transfer moves from running to the
// queue, so it is counted once.
size_t HttpClient::pending() const {
  const Impl& m = *impl_;
  return m.running.size() + m.ready.waiting() + m.awaiting.size();
}

}  // namespace nr
