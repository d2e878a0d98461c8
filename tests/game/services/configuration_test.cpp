// The remote ad configuration against a local configuration server on 127.0.0.1: what each
// answer writes into the hub, and the built-in defaults whenever the answer cannot be used.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "hub_fixture.h"

namespace nr::test {
namespace {

using namespace std::chrono_literals;
using game::ConfigurationHandler;

// Also the body behind "huge" and "slow", so those two can fail only by size or by time, not by
// content. It has no key for a large banner. The log check compares this text byte for byte, line
// breaks included.
constexpr char kFull[] = R"({"id": 3, "mobile_app_id": 12, "platform_id": 1,
  "admob_app_id": "ca-app-pub-1111111111111111~2222222222",
  "admob_banner_id": "ca-app-pub-1111111111111111/3333333333",
  "admob_interstitial_id": "ca-app-pub-1111111111111111/4444444444",
  "admob_reward_id": "ca-app-pub-1111111111111111/5555555555",
  "unity_app_id": "7654321", "unity_banner_id": "banner",
  "unity_interstitial_id": "video", "unity_reward_id": "rewardedVideo",
  "is_ads": true, "created_at": "2023-01-05T10:00:00.000Z", "updated_at": "2023-02-01T10:00:00.000Z"})";

// The studio's configuration server: answers by the app id asked for, and keeps the last request.
class ConfigServer {
 public:
  // The order matters: the route is registered first, binding then fixes the port that base()
  // reports, and only after that does the thread start listening. The final wait keeps a test from
  // sending a request, or the destructor from stopping the server, before it runs.
  ConfigServer() {
    svr_.set_keep_alive_timeout(1);
    svr_.Get("/nimbrel/adNetwork", [this](const httplib::Request& req, httplib::Response& res) {
      {
        // The handler runs on a server thread while the tests read these fields from their own, so
        // both sides take mu_. The block ends before answer(), so a slow answer does not hold up
        // the getters.
        std::lock_guard<std::mutex> lock(mu_);
        // The target is kept as it was sent, still percent-encoded, whereas the parameter below is
        // already decoded. The encoding test needs both forms.
        last_target_ = req.target;
        last_app_id_ = req.get_param_value("mobile_app_id");
        last_content_type_ = req.get_header_value("Content-Type");
      }
      res.set_header("Connection", "close");  // stopping the server then waits for nobody
      answer(req.get_param_value("mobile_app_id"), res);
    });
    port_ = svr_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { svr_.listen_after_bind(); });
    while (!svr_.is_running()) std::this_thread::sleep_for(1ms);
  }
  // stop_ is set first so that a "slow" answer in progress leaves its loop within about 10 ms;
  // otherwise join() could wait for the rest of its three seconds.
  ~ConfigServer() {
    stop_ = true;
    svr_.stop();
    thread_.join();
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::string last_target() {
    std::lock_guard<std::mutex> lock(mu_);
    return last_target_;
  }
  std::string last_app_id() {
    std::lock_guard<std::mutex> lock(mu_);
    return last_app_id_;
  }
  std::string last_content_type() {
    std::lock_guard<std::mutex> lock(mu_);
    return last_content_type_;
  }

 private:
  // The app id doubles as the scenario name. An id that matches no scenario, such as the empty
  // one, falls through to the full document at the end.
  void answer(const std::string& app, httplib::Response& res) {
    const char* json = "application/json";
    if (app == "full") return res.set_content(kFull, json);
    if (app == "no_banner")
      return res.set_content(R"({"admob_app_id": "ca-app-pub-1~1", "unity_app_id": "7654321", "is_ads": true})", json);
    if (app == "ads_off")
      return res.set_content(R"({"admob_app_id": "ca-app-pub-1~1", "admob_banner_id": "ca-app-pub-1/2",
                                 "unity_app_id": "7654321", "is_ads": false})", json);
    if (app == "nulls")
      return res.set_content(R"({"admob_app_id": "ca-app-pub-1~1", "admob_banner_id": null, "is_ads": true})", json);
    if (app == "html500") {
      res.status = 500;
      return res.set_content("<html><body>Internal Server Error</body></html>", "text/html");
    }
    // The body is well-formed JSON, which shows that the status alone is enough to reject an
    // answer.
    if (app == "json500") {
      res.status = 500;
      return res.set_content(R"({"error": "database unavailable"})", json);
    }
    if (app == "text") return res.set_content("maintenance until 10:00", "text/plain");
    if (app == "array") return res.set_content(R"([{"is_ads": true}])", json);
    if (app == "wrong_type") return res.set_content(R"({"admob_app_id": 5, "is_ads": "yes"})", json);
    if (app == "empty") return res.set_content("", json);
    // 30000 opening brackets with their 30000 closing ones are balanced, valid JSON, so only the
    // depth limit of 256 can refuse them.
    if (app == "deep") return res.set_content(std::string(30000, '[') + std::string(30000, ']'), json);
    // The largest double is about 1.8e308, so 1e400 does not fit. The number starts at column 8,
    // after the seven characters {"id": and a space, and the expected log message names that
    // column.
    if (app == "overflow") return res.set_content(R"({"id": 1e400, "is_ads": true})", json);
    // This is 2^63, one more than the largest signed 64-bit integer. Unlike 1e400 it fits a
    // double, so it is refused only when read as an integer.
    if (app == "past_int64") return res.set_content(R"({"id": 9223372036854775808, "is_ads": true})", json);
    // 200 * 1024 = 204800 leading spaces are legal JSON whitespace, so the document stays valid
    // and only its size counts against it.
    if (app == "huge") return res.set_content(std::string(200 * 1024, ' ') + kFull, json);
    if (app == "slow") {
      // 300 waits of 10 ms make about 3 seconds, well past the 1-second request timeout the
      // fixture sets. Waiting in small pieces lets stop_ end it early.
      for (int i = 0; i < 300 && !stop_; ++i) std::this_thread::sleep_for(10ms);
      return res.set_content(kFull, json);
    }
    res.set_content(kFull, json);
  }

  httplib::Server svr_;
  int port_ = 0;
  std::thread thread_;
  // Atomic because the destructor writes it while a handler on a server thread may be reading it.
  std::atomic<bool> stop_{false};
  std::mutex mu_;
  std::string last_target_, last_app_id_, last_content_type_;
};

class RemoteConfiguration : public HubTest {
 protected:
  // The address and the timeout are static members of ConfigurationHandler and outlive a single
  // test, so TearDown() has to put them back. The server member is constructed before SetUp()
  // runs, so its port is already known here.
  void SetUp() override {
    HubTest::SetUp();
    ConfigurationHandler::server_address = server.base();
    ConfigurationHandler::request_timeout_seconds = 1;
  }
  void TearDown() override {
    ConfigurationHandler::server_address.clear();
    ConfigurationHandler::request_timeout_seconds = 10;
  }
  // Runs the fetch to its end on the simulated clock, letting the local server answer.
  void fetch(const std::string& app_id, bool firebase = false) {
    config().appId = app_id;
    config().isFirebase = firebase;
    // Something else in place, so that the defaults are seen to come back.
    hub().admobAppID = hub().BannerAdID = "stale";
    // The opposite of the default, so a fallback that leaves is_ads alone is noticed.
    hub().is_ads = !hub().default_is_ads;
    banners_before = count_prefix(mobile->calls(), "create_banner");
    config().InitializeServerData();
    // Two clocks are in play: step() moves the simulated one, while the request needs real time,
    // which the 1 ms sleeps provide. The 5-second limit is real time too, so a fetch that hangs
    // fails the test instead of blocking it.
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (config().running_sequences("processingAdNetworkData") > 0 && std::chrono::steady_clock::now() < until) {
      world.step();
      std::this_thread::sleep_for(1ms);
    }
    // A fatal assertion in a helper leaves only the helper; the calling test goes on with its own
    // checks.
    ASSERT_EQ(config().running_sequences("processingAdNetworkData"), 0) << "the fetch did not end";
  }
  // Call it after fetch(), which plants the stale values and records banners_before. The last
  // check also needs a log without an earlier accepted document.
  void expect_defaults() {
    EXPECT_EQ(hub().admobAppID, hub().default_admobAppID);
    EXPECT_EQ(hub().BannerAdID, hub().default_BannerAdID);
    EXPECT_EQ(hub().UnityGameId, hub().default_UnityGameId);
    EXPECT_EQ(hub().is_ads, hub().default_is_ads);
    EXPECT_EQ(count_prefix(mobile->calls(), "create_banner") - banners_before, 1) << "the ads are asked for once";
    EXPECT_FALSE(logs.contains("#qv_Custom Json Data : "));
  }
  ConfigServer server;
  int banners_before = 0;
};

TEST_F(RemoteConfiguration, FullDocumentIsAppliedAndTheAdsStartWithIt) {
  load_hub();
  logs.clear();
  // The start-up in load_hub() has already shown a panel, so only the growth is checked: two more,
  // matching the two ad-loading log lines.
  const size_t panels = CustomLoading::panels().size();
  fetch("full");
  EXPECT_EQ(server.last_target(), "/nimbrel/adNetwork?mobile_app_id=full&platform_id=1");
  EXPECT_EQ(server.last_content_type(), "application/json");
  EXPECT_EQ(config().URL, server.base() + "/nimbrel/adNetwork?mobile_app_id=full&platform_id=1");
  EXPECT_EQ(hub().admobAppID, "ca-app-pub-1111111111111111~2222222222");
  EXPECT_EQ(hub().BannerAdID, "ca-app-pub-1111111111111111/3333333333");
  // The document has no key for this one, so the default must remain.
  EXPECT_EQ(hub().LargeBannerAdID, hub().default_LargeBannerAdID);
  EXPECT_EQ(hub().InterstitialAdID, "ca-app-pub-1111111111111111/4444444444");
  EXPECT_EQ(hub().RewardedAdID, "ca-app-pub-1111111111111111/5555555555");
  EXPECT_EQ(hub().UnityGameId, "7654321");
  EXPECT_EQ(hub().InterstitialPlacementId, "video");
  EXPECT_EQ(hub().RewardedPlacementId, "rewardedVideo");
  EXPECT_TRUE(hub().is_ads);
  EXPECT_TRUE(logs.contains(std::string("#qv_Custom Json Data : ") + kFull));
  EXPECT_EQ(logs.count("#qv In Load Ads : "), 2) << "once after reading, once after initialising";
  EXPECT_EQ(CustomLoading::panels().size() - panels, 2u);
  EXPECT_EQ(mobile->dump_state().find("app_id")->as_string(), "ca-app-pub-1111111111111111~2222222222");
  EXPECT_EQ(placement->calls().back(), "initialize 7654321 test_mode=true");
}

TEST_F(RemoteConfiguration, MissingKeysLeaveEmptyIdsButTheLargeBannerKeepsItsDefault) {
  load_hub();
  fetch("no_banner");
  EXPECT_EQ(hub().admobAppID, "ca-app-pub-1~1");
  // fetch() had put "stale" here, so an empty string shows that a missing key overwrites the old
  // value and does not keep it.
  EXPECT_EQ(hub().BannerAdID, "");
  EXPECT_EQ(hub().InterstitialAdID, "");
  EXPECT_EQ(hub().LargeBannerAdID, hub().default_LargeBannerAdID);
  settle();
  EXPECT_FALSE(hub().isAdmobInterstitialLoaded()) << "an empty ad unit does not load";
}

TEST_F(RemoteConfiguration, NullValuesReadAsAbsentKeys) {
  load_hub();
  fetch("nulls");
  EXPECT_EQ(hub().admobAppID, "ca-app-pub-1~1");
  // An explicit null gives the same empty id as a missing key, and does not cause the whole
  // document to be rejected.
  EXPECT_EQ(hub().BannerAdID, "");
  EXPECT_TRUE(hub().is_ads);
}

TEST_F(RemoteConfiguration, AdsOffKeepsBannersButNoInterstitialOrVideoIsEverShown) {
  load_hub();
  fetch("ads_off");
  settle();
  EXPECT_FALSE(hub().is_ads);
  EXPECT_TRUE(hub().bannerAd && hub().bannerAd->visible());
  // Counted after settle(), when the loads have come to rest. The two show calls must then add
  // nothing to either network during six simulated seconds, and no extra time may be granted as a
  // reward.
  const size_t calls = mobile->calls().size(), second_calls = placement->calls().size();
  hub().ShowInterstitialMediation();
  hub().ShowRewardedVideoMediation();
  world.run_seconds(6);
  EXPECT_EQ(mobile->calls().size(), calls);
  EXPECT_EQ(placement->calls().size(), second_calls);
  EXPECT_EQ(GeneralController::extra_time_calls(), 0);
}

TEST_F(RemoteConfiguration, FirebaseModeReadsNothingAndStartsWithTheIdsInPlace) {
  load_hub();
  // In this mode neither the document nor the defaults are written: the planted "stale" id stays
  // and is even passed on to initialize. The banner is still requested once.
  fetch("full", true);
  EXPECT_EQ(hub().admobAppID, "stale");
  EXPECT_FALSE(logs.contains("#qv_Custom Json Data : "));
  EXPECT_EQ(count_prefix(mobile->calls(), "create_banner") - banners_before, 1);
  EXPECT_NE(std::find(mobile->calls().begin(), mobile->calls().end(), "initialize stale"), mobile->calls().end());
}

TEST_F(RemoteConfiguration, AnswersThatCannotBeUsedFallBackToTheDefaults) {
  load_hub();
  // The answer, and what the log says about why the defaults apply.
  const std::pair<const char*, const char*> cases[] = {
      {"html500", "status 500"},
      {"json500", "status 500"},
      {"text", "not JSON"},
      {"array", "expected an object"},
      {"wrong_type", "expected a string"},
      {"empty", "the configuration document is empty"},
      {"huge", "larger than"},
      {"slow", "could not be reached"},
      {"deep", "nested deeper than 256 levels"},
      {"overflow", "line 1, column 8: key \"id\": the number 1e400 is out of range"},
      {"past_int64", "id: line 1: 9223372036854775808 is out of range"},
  };
  // Each pass clears the log, since the common fallback message from one case would otherwise
  // satisfy the next. fetch() also plants the stale values again, so every case has to restore the
  // defaults itself.
  for (const auto& [app, why] : cases) {
    SCOPED_TRACE(app);
    logs.clear();
    fetch(app);
    expect_defaults();
    EXPECT_TRUE(logs.contains(why)) << logs.joined();
    EXPECT_TRUE(logs.contains("the built-in ad identifiers apply")) << logs.joined();
  }
}

TEST_F(RemoteConfiguration, RefusedConnectionFallsBackToTheDefaults) {
  load_hub();
  // A port nobody listens on: take a free one, then let it go.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // Zero-initialised, so the port is 0 and the system picks a free one at bind(); getsockname()
  // then reads back which it was.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  const int port = ntohs(addr.sin_port);
  ::close(fd);
  // The trailing slash is deliberate: the expected URL below has a single slash before the path,
  // so joining must not double it.
  ConfigurationHandler::server_address = "http://127.0.0.1:" + std::to_string(port) + "/";
  fetch("full");
  EXPECT_EQ(config().URL, "http://127.0.0.1:" + std::to_string(port) + "/nimbrel/adNetwork?mobile_app_id=full&platform_id=1");
  expect_defaults();
  EXPECT_TRUE(logs.contains("Couldn't connect to server); the built-in ad identifiers apply"))
      << logs.joined();
}

TEST_F(RemoteConfiguration, QueryValuesAreEncodedAndAnEmptyAppIdIsSentEmpty) {
  load_hub();
  fetch("");
  EXPECT_EQ(server.last_target(), "/nimbrel/adNetwork?mobile_app_id=&platform_id=1");
  // Sent unencoded, the & would begin a second platform_id parameter and the # would cut off the
  // rest as a fragment. Encoded, they become %26 and %23, with %3D for = and %20 for the space,
  // and the server decodes the original text again.
  fetch("12&platform_id=2 #x");
  EXPECT_EQ(server.last_target(), "/nimbrel/adNetwork?mobile_app_id=12%26platform_id%3D2%20%23x&platform_id=1");
  EXPECT_EQ(server.last_app_id(), "12&platform_id=2 #x");
}

TEST_F(RemoteConfiguration, WithoutAnAddressOverrideTheSceneUrlIsUsed) {
  load_hub({}, {}, [this](game::CorvaneMonetization&, ConfigurationHandler& c) { c.url = server.base() + "/nimbrel/adNetwork?"; });
  // SetUp() had set the override, which takes precedence over the component's url, so it must be
  // emptied before the fetch. The url already ends in "?", and the parameters follow it directly.
  ConfigurationHandler::server_address.clear();
  fetch("full");
  EXPECT_EQ(server.last_target(), "/nimbrel/adNetwork?mobile_app_id=full&platform_id=1");
  EXPECT_EQ(hub().UnityGameId, "7654321");
}

}  // namespace
}  // namespace nr::test
