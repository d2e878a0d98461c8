// HttpClient against a local cpp-httplib server on 127.0.0.1: every kind of outcome, headers,
// query encoding, cancelling, and that driving it frame by frame never waits in poll().
#include "engine/http/http_client.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace nr {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Runs HttpClient against a server inside the test process and checks what its callbacks receive.
// The fixture brings up a LocalServer on a thread of its own, a RefusingPort and a client; a test
// queues requests with get(), and drive() then calls poll() until the results are in or its
// deadline passes. Callbacks store into locals captured by reference, so those locals must outlive
// the polling that fills them. The query-joining test is a plain table and needs no server.
constexpr auto kPollBound = 200ms;  // far above any non-waiting poll; catches a blocking one
constexpr char kJson[] = R"({"is_ads":true,"admob_app_id":"ca-app-pub-1"})";
constexpr char kErrorPage[] = "<html><body>maintenance</body></html>";

// The configuration server stand-in. Slow handlers watch a stop flag so that stop() (which
// waits for running handlers) returns at once.
class LocalServer {
 public:
  // Registers the routes before the thread starts, because handlers run on the server's threads
  // from then on. It returns only when the server is running, so a test may send its first request
  // at once.
  LocalServer() {
    // A connection kept alive holds a worker while it idles, and stopping waits for the workers;
    // one second bounds that wait.
    svr_.set_keep_alive_timeout(1);
    svr_.Get("/json", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(kJson, "application/json");
    });
    svr_.Get("/error", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content(kErrorPage, "text/html");
    });
    svr_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      // Longer than the one-second timeout it is tested with, so the client gives up first; the
      // limit ends the handler even if the stop flag is never set.
      const auto until = Clock::now() + 5s;
      while (!stop_ && Clock::now() < until) std::this_thread::sleep_for(10ms);
      res.set_content("late", "text/plain");
    });
    // Answers with as many bytes as the path names. Without "chunked" the length is declared in
    // the headers; with it the client learns the size only as the data arrives, which takes
    // another path to the size limit.
    svr_.Get(R"(/bytes/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      const size_t n = std::stoul(req.matches[1].str());
      if (!req.has_param("chunked")) {
        res.set_content(std::string(n, 'x'), "application/octet-stream");
        return;
      }
      // The provider is called again and again until it reports the end; sent lives in the lambda
      // and carries the count from call to call, hence mutable.
      res.set_chunked_content_provider("application/octet-stream",
                                       [n, sent = size_t{0}](size_t, httplib::DataSink& sink) mutable {
                                         const std::string chunk(16 * 1024, 'x');
                                         // The check comes before the write and chunks go out
                                         // whole, so the total is n rounded up to a multiple of
                                         // 16384: for 40000 the count passes 16384 and 32768 and
                                         // ends at 49152.
                                         if (sent >= n) {
                                           sink.done();
                                           return true;
                                         }
                                         sent += chunk.size();
                                         return sink.write(chunk.data(), chunk.size());
                                       });
    });
    // Counts down to 0 by redirects: /redirect/3 takes three hops, each marked with X-Hop, and
    // only the final answer has X-Final. A test can so tell which answer's headers it was given.
    svr_.Get(R"(/redirect/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      const int n = std::stoi(req.matches[1].str());
      if (n == 0) {
        res.set_header("X-Final", "yes");
        res.set_content(kJson, "application/json");
      } else {
        res.set_header("X-Hop", std::to_string(n));
        res.set_redirect("/redirect/" + std::to_string(n - 1));
      }
    });
    svr_.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    // Points out of HTTP altogether, to see that following redirects does not widen the schemes
    // the client accepts.
    svr_.Get("/to_file", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("file:///etc/hostname");
    });
    svr_.Get("/echo", [this](const httplib::Request& req, httplib::Response& res) {
      // Counted on a server thread and read on the test's, hence the atomic; a count of 0 proves
      // that no request got this far.
      ++echo_hits_;
      res.set_header("X-Reply", "pong");
      // Sends back what the server itself parsed, so the test sees the headers as received rather
      // than as they were set.
      res.set_content("ct=" + req.get_header_value("Content-Type") + ";probe=" +
                          req.get_header_value("X-Probe") +
                          ";injected=" + (req.has_header("X-Injected") ? "yes" : "no"),
                      "text/plain");
    });
    // The count of platform_id is part of the answer because a badly encoded value would show up
    // as a second parameter.
    svr_.Get("/query", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.get_param_value("mobile_app_id") + "|" + req.get_param_value("platform_id") +
                          "|" + std::to_string(req.get_param_value_count("platform_id")),
                      "text/plain");
    });

    // The system picks a free port, so no fixed one can be taken already. This comes before the
    // thread starts, and url() relies on port_ from then on.
    port_ = svr_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { svr_.listen_after_bind(); });
    // stop() before the accept loop has started would leave it running for ever.
    while (!svr_.is_running()) std::this_thread::sleep_for(1ms);
  }

  // The flag goes first so that a sleeping /slow handler leaves its loop within about 10 ms; then
  // the accept loop is stopped. The join must come last, as destroying a thread that is still
  // joinable ends the program.
  ~LocalServer() {
    stop_ = true;
    svr_.stop();
    thread_.join();
  }

  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  int echo_hits() const { return echo_hits_; }

 private:
  httplib::Server svr_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> echo_hits_{0};
};

// A port bound on loopback but not listening: connecting to it is refused, and holding it
// keeps any other program from taking it while the test runs.
class RefusingPort {
 public:
  RefusingPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Zero asks the system for any free port; getsockname() below reads back which one it gave.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
      // Reached only when socket, bind and getsockname all worked; otherwise port_ stays 0.
      port_ = ntohs(addr.sin_port);
    }
  }
  ~RefusingPort() {
    if (fd_ >= 0) ::close(fd_);
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// Polls like frames (a short sleep between) until `done` holds or the deadline passes; returns
// the longest single poll.
Clock::duration drive(HttpClient& client, const std::function<bool()>& done,
                      Clock::duration deadline = 15s) {
  // Only the time inside poll() counts, callbacks included; the sleep between polls does not.
  Clock::duration longest{};
  const auto give_up = Clock::now() + deadline;
  // The condition is tested before the first poll, so one that already holds polls nothing. The
  // return value does not tell whether the deadline was hit, so callers check their results
  // afterwards. A condition that is always false turns this into polling for a fixed time.
  while (!done() && Clock::now() < give_up) {
    const auto start = Clock::now();
    client.poll();
    longest = std::max(longest, Clock::now() - start);
    std::this_thread::sleep_for(2ms);
  }
  return longest;
}

// Each test gets its own server, port and client, so hit counts and pending requests start at
// zero. The members are public because the URL functions in the outcome table read them from
// outside the class.
class HttpClientTest : public ::testing::Test {
 public:
  LocalServer server;
  RefusingPort refusing;
  HttpClient client;  // declared last: ends its transfers before the server stops
};

// One request and what must come back. The URL is a function of the fixture because the ports are
// known only at run time. A status of 0 means no answer arrived.
struct OutcomeCase {
  const char* name;
  std::function<std::string(const HttpClientTest&)> url;
  double timeout_seconds = HttpRequest::kDefaultTimeoutSeconds;
  size_t max_body_bytes = HttpRequest::kDefaultMaxBodyBytes;
  HttpResultKind kind;
  int status;
  int curl_code;
  // Left empty, the body is not compared; an empty string is different and demands that no body is
  // handed over.
  std::optional<std::string> body;  // exact body, when it matters
  // Zero means the size is not checked.
  size_t body_size = 0;             // or its size
};

TEST_F(HttpClientTest, EachOutcomeIsReportedWithItsKindStatusAndCode) {
  auto at = [](std::string path) {
    return [path](const HttpClientTest& t) { return t.server.url(path); };
  };
  using K = HttpResultKind;
  // The codes are curl's own: 7 connection refused, 28 timed out, 6 host not resolved, 47 too many
  // redirects, 1 scheme not allowed. The two size cases differ: a declared length is turned down
  // with 63 before the body is read, while a chunked body fails with 23 when the receiving side
  // stops taking data. Both keep status 200 but hand over no partial body. A redirect that fails
  // keeps the 302 of the last answer.
  const std::vector<OutcomeCase> cases = {
      {"200 with JSON", at("/json"), 10, HttpRequest::kDefaultMaxBodyBytes, K::ok, 200, 0, kJson},
      {"500 keeps its body", at("/error"), 10, HttpRequest::kDefaultMaxBodyBytes, K::http_error, 500, 0,
       kErrorPage},
      {"404 is an answer", at("/nowhere"), 10, HttpRequest::kDefaultMaxBodyBytes, K::http_error, 404, 0,
       std::nullopt},
      {"refused port", [](const HttpClientTest& t) { return t.refusing.url(); }, 10,
       HttpRequest::kDefaultMaxBodyBytes, K::network_error, 0, 7, ""},
      {"no answer in time", at("/slow"), 1, HttpRequest::kDefaultMaxBodyBytes, K::network_error, 0, 28, ""},
      {"a zero timeout is clamped, not unlimited", at("/slow"), 0, HttpRequest::kDefaultMaxBodyBytes,
       K::network_error, 0, 28, ""},
      // A long timeout: with an unreachable name server the look-up itself can take seconds.
      {"unknown host", [](const HttpClientTest&) { return std::string("http://nonexistent.invalid/"); }, 30,
       HttpRequest::kDefaultMaxBodyBytes, K::network_error, 0, 6, ""},
      {"declared length over the default limit", at("/bytes/5242880"), 10,
       HttpRequest::kDefaultMaxBodyBytes, K::too_large, 200, 63, ""},
      {"chunked body over the limit", at("/bytes/1048576?chunked=1"), 10, 64 * 1024, K::too_large, 200, 23,
       ""},
      {"body exactly at the limit", at("/bytes/1000"), 10, 1000, K::ok, 200, 0, std::nullopt, 1000},
      {"chunked body under the limit", at("/bytes/40000?chunked=1"), 10, 64 * 1024, K::ok, 200, 0,
       std::nullopt, 48 * 1024},
      {"redirects are followed", at("/redirect/3"), 10, HttpRequest::kDefaultMaxBodyBytes, K::ok, 200, 0,
       kJson},
      {"endless redirects stop", at("/loop"), 10, HttpRequest::kDefaultMaxBodyBytes, K::network_error, 302,
       47, ""},
      {"no redirect to a local file", at("/to_file"), 10, HttpRequest::kDefaultMaxBodyBytes,
       K::network_error, 302, 1, ""},
      {"only http and https", [](const HttpClientTest&) { return std::string("file:///etc/hostname"); }, 10,
       HttpRequest::kDefaultMaxBodyBytes, K::network_error, 0, 1, ""},
  };

  // All at once, as a game's frames would see them: one slow transfer holds up no other.
  std::vector<std::optional<HttpResult>> results(cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    HttpRequest req;
    req.url = cases[i].url(*this);
    req.timeout_seconds = cases[i].timeout_seconds;
    req.max_body_bytes = cases[i].max_body_bytes;
    // i is copied because the loop has moved on by the time the callback runs; results already has
    // its full size, so the reference stays good.
    client.get(req, [&results, i](const HttpResult& r) { results[i] = r; });
  }
  // Waits on the pending count rather than on the results, so that it also shows each request
  // leaving the client.
  const auto longest = drive(client, [&] { return client.pending() == 0; });
  EXPECT_LT(longest, kPollBound);

  for (size_t i = 0; i < cases.size(); ++i) {
    const OutcomeCase& c = cases[i];
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(results[i].has_value());
    const HttpResult& r = *results[i];
    // Compared as text so that a failure prints the names of the kinds.
    EXPECT_EQ(to_string(r.kind), std::string(to_string(c.kind))) << r.error;
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.curl_code, c.curl_code) << r.error;
    // An HTTP error such as 404 is a complete answer and has no error text; only a transfer that
    // failed or was cut short has one.
    EXPECT_EQ(r.error.empty(), c.kind == K::ok || c.kind == K::http_error);
    if (c.body) {
      EXPECT_EQ(r.body, *c.body);
    }
    if (c.body_size) {
      EXPECT_EQ(r.body.size(), c.body_size);
    }
  }
}

TEST_F(HttpClientTest, HeadersGoOutAndComeBackOfTheFinalAnswer) {
  std::optional<HttpResult> echo, redirected;
  HttpRequest req;
  req.url = server.url("/echo");
  req.headers = {{"Content-Type", "application/json"}, {"X-Probe", "42"}};
  client.get(req, [&](const HttpResult& r) { echo = r; });
  client.get(HttpRequest{server.url("/redirect/2")}, [&](const HttpResult& r) { redirected = r; });
  drive(client, [&] { return echo && redirected; });

  ASSERT_TRUE(echo && redirected);
  // The values come from the server's side, so this shows that both headers were really sent.
  EXPECT_EQ(echo->body, "ct=application/json;probe=42;injected=no");
  ASSERT_NE(echo->header("x-reply"), nullptr);  // names compare without case
  EXPECT_EQ(*echo->header("X-Reply"), "pong");
  EXPECT_EQ(echo->header("X-Absent"), nullptr);

  // Only the last answer's headers: the hops' own are gone.
  ASSERT_NE(redirected->header("X-Final"), nullptr);
  EXPECT_EQ(redirected->header("X-Hop"), nullptr);
  ASSERT_NE(redirected->header("Content-Type"), nullptr);
  EXPECT_EQ(*redirected->header("Content-Type"), "application/json");
}

// Written out as it stands, the value would end the X-Probe line and begin a header of its own.
TEST_F(HttpClientTest, AHeaderWithALineBreakIsNotSentAndReportedAtTheNextPoll) {
  int calls = 0;
  HttpResult got;
  HttpRequest req;
  req.url = server.url("/echo");
  req.headers = {{"X-Probe", "1\r\nX-Injected: yes"}};
  client.get(req, [&](const HttpResult& r) {
    ++calls;
    got = r;
  });
  EXPECT_EQ(calls, 0);  // never inside get()
  // One poll is enough, since nothing goes over the network for a refused request.
  client.poll();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(got.kind, HttpResultKind::network_error);
  // Curl's code for a bad argument, used here for a request that was never started.
  EXPECT_EQ(got.curl_code, 43);
  EXPECT_EQ(server.echo_hits(), 0);
}

TEST(UrlWithQuery, JoinsAndEncodes) {
  struct Case {
    const char* base;
    std::vector<std::pair<std::string, std::string>> query;
    const char* expected;
  };
  // The joining sign depends on how the base ends: "?" if it has no query, "&" after an existing
  // parameter, nothing after a trailing "?" or "&". A fragment stays behind the query, and an
  // empty query leaves the base alone. Letters, digits and -._~ pass unchanged; other bytes are
  // escaped one by one, so ü, two bytes in UTF-8, becomes %C3%BC.
  const std::vector<Case> cases = {
      {"http://h/nimbrel/adNetwork?", {{"mobile_app_id", "com.x"}, {"platform_id", "1"}},
       "http://h/nimbrel/adNetwork?mobile_app_id=com.x&platform_id=1"},
      {"http://h/a", {{"k", "v"}}, "http://h/a?k=v"},
      {"http://h/a?x=1", {{"k", "v"}}, "http://h/a?x=1&k=v"},
      {"http://h/a?x=1&", {{"k", "v"}}, "http://h/a?x=1&k=v"},
      {"http://h/a#top", {{"k", "v"}}, "http://h/a?k=v#top"},
      {"http://h/a", {}, "http://h/a"},
      {"http://h/a", {{"id", "a b&c=d/+ü"}}, "http://h/a?id=a%20b%26c%3Dd%2F%2B%C3%BC"},
      {"http://h/a", {{"Az09-._~", ""}}, "http://h/a?Az09-._~="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base);
    EXPECT_EQ(url_with_query(c.base, c.query), c.expected);
  }
}

// The round trip to the table above: url_with_query() encodes, the server decodes, and the values
// must come out as they went in.
TEST_F(HttpClientTest, QueryValuesReachTheServerIntact) {
  std::optional<HttpResult> plain, awkward;
  client.get(HttpRequest{url_with_query(server.url("/query?"), {{"mobile_app_id", "com.x"}, {"platform_id", "1"}})},
             [&](const HttpResult& r) { plain = r; });
  // A value cannot add a parameter of its own.
  client.get(HttpRequest{url_with_query(server.url("/query"),
                                        {{"mobile_app_id", "com.x y+z&platform_id=2"}, {"platform_id", "ü/1#"}})},
             [&](const HttpResult& r) { awkward = r; });
  drive(client, [&] { return plain && awkward; });
  ASSERT_TRUE(plain && awkward);
  EXPECT_EQ(plain->body, "com.x|1|1");
  // The final 1 is the number of platform_id parameters: the "&platform_id=2" inside the first
  // value stayed text.
  EXPECT_EQ(awkward->body, "com.x y+z&platform_id=2|ü/1#|1");
}

TEST_F(HttpClientTest, ACancelledRequestNeverCallsBack) {
  int slow_calls = 0;
  const uint64_t slow = client.get(HttpRequest{server.url("/slow")}, [&](const HttpResult&) { ++slow_calls; });
  // The condition never holds, so this just polls for 100 ms.
  drive(client, [] { return false; }, 100ms);  // under way
  client.cancel(slow);
  client.cancel(slow);       // twice is harmless
  client.cancel(slow + 99);  // as is an id never given
  EXPECT_EQ(client.pending(), 0u);

  // The client goes on serving; the cancelled one stays silent meanwhile.
  std::optional<HttpResult> after;
  client.get(HttpRequest{server.url("/json")}, [&](const HttpResult& r) { after = r; });
  const auto longest = drive(client, [&] { return after.has_value(); });
  // Another 200 ms of polling after the good answer, to give a stray callback the chance to show
  // itself.
  drive(client, [] { return false; }, 200ms);
  EXPECT_LT(longest, kPollBound);
  EXPECT_EQ(slow_calls, 0);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->kind, HttpResultKind::ok);
}

TEST_F(HttpClientTest, CallbacksMayCancelOthersAndStartNewRequests) {
  // Two requests that each cancel the other: whichever ends first silences the second, even
  // when both ended within the same poll.
  int calls = 0;
  // Captured by reference because b has no id yet when the first lambda is made. Both ids are set
  // before either callback can run, since get() itself never calls back.
  uint64_t a = 0, b = 0;
  a = client.get(HttpRequest{server.url("/json")}, [&](const HttpResult&) { ++calls; client.cancel(b); });
  b = client.get(HttpRequest{server.url("/json")}, [&](const HttpResult&) { ++calls; client.cancel(a); });

  // A chain: the next request starts from inside a callback.
  std::optional<HttpResult> second;
  // The client's own list of requests changes while it is delivering a result, which poll() has to
  // withstand.
  client.get(HttpRequest{server.url("/json")}, [&](const HttpResult&) {
    client.get(HttpRequest{server.url("/error")}, [&](const HttpResult& r) { second = r; });
  });
  // The chain may finish before the pair does, so the wait also covers the pending count.
  drive(client, [&] { return second.has_value() && client.pending() == 0; });
  drive(client, [] { return false; }, 100ms);
  // Two would mean that a result already collected was delivered in spite of its cancel.
  EXPECT_EQ(calls, 1);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->status, 500);
}

// Unlike cancel(), which silences a request and drops it at once, abort_all() still owes each
// callback a result: the requests stay pending until the next poll hands it over.
TEST_F(HttpClientTest, AbortAllReportsCancelledAtTheNextPoll) {
  std::vector<HttpResultKind> kinds;
  for (int i = 0; i < 2; ++i) {
    client.get(HttpRequest{server.url("/slow")}, [&](const HttpResult& r) { kinds.push_back(r.kind); });
  }
  drive(client, [] { return false; }, 50ms);
  client.abort_all();
  EXPECT_TRUE(kinds.empty());
  EXPECT_EQ(client.pending(), 2u);
  client.poll();
  EXPECT_EQ(kinds, (std::vector<HttpResultKind>{HttpResultKind::cancelled, HttpResultKind::cancelled}));
  EXPECT_EQ(client.pending(), 0u);
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  // The pointer is kept, not a copy of the name, so the name must outlive this object; a string
  // literal does. The old value is copied before setenv() runs, which may overwrite the text
  // getenv() points to.
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  // A variable that was not set is removed again rather than left empty, as the two can mean
  // different things to a reader.
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// The fixture's client exists before the variable is set, so the proxy has to be looked up later
// than its construction for this to pass.
TEST_F(HttpClientTest, LoopbackIsReachedDirectlyOtherHostsThroughTheProxy) {
  // The proxy is the refusing port: a request that goes through it fails to connect.
  const ScopedEnv proxy("http_proxy", "http://127.0.0.1:" + std::to_string(refusing.port()));
  std::optional<HttpResult> local, remote;
  client.get(HttpRequest{server.url("/json")}, [&](const HttpResult& r) { local = r; });
  // Names under .invalid never resolve, so a direct attempt would end with 6 instead of the
  // proxy's 7.
  client.get(HttpRequest{"http://config.example.invalid/"}, [&](const HttpResult& r) { remote = r; });
  drive(client, [&] { return local && remote; });
  ASSERT_TRUE(local && remote);
  EXPECT_EQ(local->kind, HttpResultKind::ok) << local->error;
  EXPECT_EQ(remote->kind, HttpResultKind::network_error);
  EXPECT_EQ(remote->curl_code, 7) << remote->error;  // the proxy refused, not the name look-up
}

// The client leaves its block with both transfers still waiting on /slow. calls is declared
// outside, so a callback made during destruction would still be counted.
TEST_F(HttpClientTest, DestroyingTheClientEndsItsTransfersSilently) {
  int calls = 0;
  {
    HttpClient local;
    local.get(HttpRequest{server.url("/slow")}, [&](const HttpResult&) { ++calls; });
    local.get(HttpRequest{server.url("/slow")}, [&](const HttpResult&) { ++calls; });
    drive(local, [] { return false; }, 50ms);
  }
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace nr

namespace nr {
namespace {

// What a recording heard is what a replay hears, on the same polls, without the network; a
// request the recording never heard back from stays silent.
TEST_F(HttpClientTest, ARecordingsAnswersComeBackOnTheSamePollsWithoutTheNetwork) {
  // Recording is switched on before the first request, so both answers are in it.
  client.start_recording_answers();
  std::optional<HttpResult> json, missing;
  client.get(HttpRequest{server.url("/json")}, [&](const HttpResult& r) { json = r; });
  client.get(HttpRequest{server.url("/missing")}, [&](const HttpResult& r) { missing = r; });
  drive(client, [&] { return json && missing; });
  // The answers are listed in the order they were heard, each with the number of the poll that
  // delivered it.
  const std::vector<HttpClient::Answer> heard = client.recorded_answers();
  ASSERT_EQ(heard.size(), 2u);

  HttpClient replay;
  // Given before any request is made, so that none of them goes to the network.
  replay.play_answers(heard);
  std::vector<std::pair<uint64_t, HttpResult>> got;  // poll, result
  // Captured by reference: the loop below counts it up before each poll, so a callback notes the
  // number of the poll it runs in. It starts from 1 there, to agree with the recorded numbers.
  uint64_t polls = 0;
  // Three requests for two answers, and to other URLs than the recorded ones, so the replay cannot
  // be matching by address.
  for (int i = 0; i < 3; ++i)
    replay.get(HttpRequest{"http://replay.invalid/" + std::to_string(i)},
               [&](const HttpResult& r) { got.emplace_back(polls, r); });
  const uint64_t last = std::max(heard[0].poll, heard[1].poll);
  // Five polls more than the last answer needs, so that a wrong third answer would have time to
  // arrive.
  for (polls = 1; polls <= last + 5; ++polls) replay.poll();
  ASSERT_EQ(got.size(), 2u) << "the third request was never heard back from";
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].first, heard[i].poll);
    EXPECT_EQ(got[i].second.kind, heard[i].result.kind);
    EXPECT_EQ(got[i].second.status, heard[i].result.status);
    EXPECT_EQ(got[i].second.body, heard[i].result.body);
  }
  // The unanswered request is not failed or dropped; it goes on waiting, as it would have in the
  // recording.
  EXPECT_EQ(replay.pending(), 1u);
}

}  // namespace
}  // namespace nr
