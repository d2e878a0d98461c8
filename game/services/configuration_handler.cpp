// ConfigurationHandler: built-in defaults, the fetch of the configuration document, reading it
// into AdNetwork and writing it into the hub, then the SDK start-up and the first ads.
#include "game/services/configuration_handler.h"

#include <memory>
#include <optional>
#include <stdexcept>

#include "engine/core/world.h"
#include "engine/http/http_client.h"
#include "engine/log/log.h"
#include "engine/reflect/record.h"
#include "engine/session/session_globals.h"
#include "game/services/ad_network.h"
#include "game/services/corvane_monetization.h"
#include "game/services/named_call.h"

#ifndef NR_CONFIG_SERVER_URL
#define NR_CONFIG_SERVER_URL "https://config.nightrun.example"
#endif

namespace nr::game {

NR_REGISTER_COMPONENT(ConfigurationHandler)

Ref<ConfigurationHandler> ConfigurationHandler::instance;
std::string ConfigurationHandler::server_address;
double ConfigurationHandler::request_timeout_seconds = 10.0;

namespace {

const bool registered = [] {
  SessionGlobals::add_variable("ConfigurationHandler.server_address", &ConfigurationHandler::server_address);
  return true;
}();

// A document that cannot be used; the defaults apply instead.
class DocumentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A JSON null reads as an absent key: the server leaves ids it has no value for as null.
JsonValue without_nulls(const JsonValue& doc) {
  JsonValue out = JsonValue::object();
  // A parsed document's keys are unique already: no look-up per key (thousands of keys would
  // stall the frame).
  for (const auto& [key, value] : doc.members())
    if (!value.is_null()) out.add(key, value);
  return out;
}

}  // namespace

ConfigurationHandler::ConfigurationHandler() : url(std::string(NR_CONFIG_SERVER_URL) + kRequestPath) {}

void ConfigurationHandler::reflect(TypeBuilder<ConfigurationHandler>& t) {
  using C = ConfigurationHandler;
  t.op("InitializeServerData", &C::InitializeServerData);
  t.op("DisplayData", &C::DisplayData);
  t.op("LoadAds", &C::LoadAds);
}

void ConfigurationHandler::start() { settingDefaultData(); }

void ConfigurationHandler::settingDefaultData() {
  CorvaneMonetization& m = *CorvaneMonetization::instance;
  m.admobAppID = m.default_admobAppID;
  m.LargeBannerAdID = m.default_LargeBannerAdID;
  m.BannerAdID = m.default_BannerAdID;
  m.InterstitialAdID = m.default_InterstitialAdID;
  m.RewardedAdID = m.default_RewardedAdID;
  m.UnityGameId = m.default_UnityGameId;
  m.RewardedPlacementId = m.default_RewardedPlacementId;
  m.InterstitialPlacementId = m.default_InterstitialPlacementId;
  m.is_ads = m.default_is_ads;
  m.InitializeAdNetwork();
  LoadAds();
}

void ConfigurationHandler::fall_back(const std::string& why) {
  log::warn("ad configuration: {}; the built-in ad identifiers apply", why);
  settingDefaultData();
}

void ConfigurationHandler::InitializeServerData() {
  std::string prefix = url;
  if (!server_address.empty()) {
    std::string base = server_address;
    while (!base.empty() && base.back() == '/') base.pop_back();
    prefix = base + kRequestPath;
  }
  // The values are percent-encoded, so an id cannot change what the request asks for.
  URL = url_with_query(prefix, {{"mobile_app_id", appId}, {"platform_id", Android_PlatformId}});
  start_sequence("processingAdNetworkData", processingAdNetworkData());
}

Sequence ConfigurationHandler::processingAdNetworkData() {
  HttpClient* http = world().service<HttpClient>();
  if (!http) {
    fall_back("no HTTP client");
    co_return;
  }
  HttpRequest request;
  request.url = URL;
  request.headers = {{"Content-Type", "application/json"}};
  request.timeout_seconds = request_timeout_seconds;
  request.max_body_bytes = kMaxDocumentBytes;
  auto answer = std::make_shared<std::optional<HttpResult>>();
  const uint64_t id = http->get(std::move(request), [answer](const HttpResult& r) { *answer = r; });
  // Ends the transfer when this sequence is ended first (its object deactivated or destroyed).
  struct CancelOnExit {
    HttpClient* http;
    uint64_t id;
    ~CancelOnExit() { http->cancel(id); }
  } cancel_on_exit{http, id};
  // The awaitable is a named local: g++ 12 destroys a lambda temporary in a co_await operand
  // twice, which would release `answer` early.
  WaitUntil answered = wait_until([answer] { return answer->has_value(); });
  co_await answered;

  const HttpResult& r = **answer;
  switch (r.kind) {
    case HttpResultKind::network_error:
    case HttpResultKind::cancelled:
      fall_back(fmt::format("the server could not be reached ({})", r.error.empty() ? to_string(r.kind) : r.error));
      co_return;
    case HttpResultKind::too_large:
      fall_back(fmt::format("the answer is larger than {} bytes", kMaxDocumentBytes));
      co_return;
    case HttpResultKind::http_error:
      // An error page is not this app's configuration, whatever its body holds.
      fall_back(fmt::format("the server answered with status {}", r.status));
      co_return;
    case HttpResultKind::ok: break;
  }
  JSONstring = r.body;
  DisplayData();
}

void ConfigurationHandler::DisplayData() {
  if (JSONstring.empty()) {
    fall_back("the configuration document is empty");
    return;
  }
  try {
    if (!isFirebase) CustomServerData();
    CorvaneMonetization::instance->InitializeAdNetwork();
    LoadAds();
  } catch (const std::exception& e) {
    fall_back(fmt::format("the document could not be used ({})", e.what()));
  }
}

std::string ConfigurationHandler::read_document(const std::string& text, AdNetwork& out) {
  std::string parse_error;
  std::optional<JsonValue> doc = JsonValue::parse(text, &parse_error);
  if (!doc) return "not JSON: " + parse_error;
  if (!doc->is_object()) return std::string("expected an object, got ") + doc->kind_name();
  std::vector<std::string> problems = read_record(out, without_nulls(*doc));
  return problems.empty() ? std::string() : problems.front();
}

void ConfigurationHandler::CustomServerData() {
  AdNetwork data;
  if (std::string why = read_document(JSONstring, data); !why.empty()) throw DocumentError(why);
  log::info("#qv_Custom Json Data : {}", JSONstring);

  CorvaneMonetization& m = *CorvaneMonetization::instance;
  m.admobAppID = data.admob_app_id;
  m.LargeBannerAdID = m.default_LargeBannerAdID;  // the document has no large-banner id
  m.BannerAdID = data.admob_banner_id;
  m.InterstitialAdID = data.admob_interstitial_id;
  m.RewardedAdID = data.admob_reward_id;
  m.UnityGameId = data.unity_app_id;
  m.RewardedPlacementId = data.unity_reward_id;
  m.InterstitialPlacementId = data.unity_interstitial_id;
  m.is_ads = data.is_ads;
  LoadAds();
}

void ConfigurationHandler::LoadAds() {
  log::info("#qv In Load Ads : ");
  CorvaneMonetization& m = *CorvaneMonetization::instance;
  m.LoadAds();
  m.showAdmobBannerAd();
  call_named_op(world(), "CustomLoading", "createCustomLoadingPanel", OpArg::of(4.0f));
}

}  // namespace nr::game
