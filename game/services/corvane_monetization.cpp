// CorvaneMonetization: singleton, SDK start-up and requests, mediation, rewards, banners, the
// store links and the share sheet.
#include "game/services/corvane_monetization.h"

#include <exception>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/http/http_types.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/text/format.h"
#include "game/services/named_call.h"
#include "kits/ads/ad_overlay_view.h"
#include "kits/ads/mobile_ads.h"
#include "kits/ads/placement_ads.h"

namespace nr::game {

// Runs the ads of a whole session from one component: awake() claims the singleton and brings up
// the ad services, start() subscribes to the shared rewarded video, and the Request methods keep
// ads loading. The mediation methods try the second network before the first, and a finished video
// from either one ends in RewardedVideoComplete(). SDK events come back through deliver(), which
// drops them once the component can no longer react. SDK calls wrapped in swallow() fail with only
// a debug line, while unwrapped ones pass the exception to their caller. Store links and the share
// sheet use the platform service and touch no ad state.
NR_REGISTER_COMPONENT(CorvaneMonetization)

Ref<CorvaneMonetization> CorvaneMonetization::instance;

namespace {

constexpr char kStoreHost[] = "https://play.google.com";
constexpr char kAndroidIntent[] = "android.content.Intent";

// SDK calls are guarded: a failure they raise is swallowed and play goes on.
template <class F>
void swallow(const char* what, F&& f) {
  // Only exceptions derived from std::exception stop here; anything else still reaches the caller.
  // The rest of f is skipped after a throw, so work that must happen even when a show fails, such
  // as the next request, belongs after the swallow() call and not inside it.
  try {
    f();
  } catch (const std::exception& e) {
    log::debug("ads: {} failed: {}", what, e.what());
  }
}

}  // namespace

}  // namespace nr::game

const std::vector<std::pair<const char*, nr::game::CorvaneMonetization::BannerAdPos>>*
nr::EnumNames<nr::game::CorvaneMonetization::BannerAdPos>::names() {
  using P = nr::game::CorvaneMonetization::BannerAdPos;
  // The list is a function-local static, so the returned pointer stays valid after the call and
  // the table is built once, on first use.
  static const std::vector<std::pair<const char*, P>> n{{"Bottom", P::Bottom}, {"BottomLeft", P::BottomLeft},
                                                        {"BottomRight", P::BottomRight}, {"Center", P::Center},
                                                        {"Top", P::Top}, {"TopLeft", P::TopLeft},
                                                        {"TopRight", P::TopRight}};
  return &n;
}

namespace nr::game {

// The strings are the names under which the methods are registered, so renaming a method leaves
// callers by name working as long as its string stays. Of the SDK event handlers only
// Interstitial_OnAdClosed is listed; the others are reached through subscriptions alone.
void CorvaneMonetization::reflect(TypeBuilder<CorvaneMonetization>& t) {
  using C = CorvaneMonetization;
  t.op("InitializeAdNetwork", &C::InitializeAdNetwork);
  t.op("LoadAds", &C::LoadAds);
  t.op("ShowInterstitialMediation", &C::ShowInterstitialMediation);
  t.op("ShowRewardedVideoMediation", &C::ShowRewardedVideoMediation);
  t.op("showAdmobBannerAd", &C::showAdmobBannerAd);
  t.op("HideAdmobBannerAd", &C::HideAdmobBannerAd);
  t.op("showAdmobLargeBannerAd", &C::showAdmobLargeBannerAd);
  t.op("hideAdmobLargeBannerAd", &C::hideAdmobLargeBannerAd);
  t.op("LoadAdmobInterstitial", &C::LoadAdmobInterstitial);
  t.op("LoadAdmobRewardedVideoAD", &C::LoadAdmobRewardedVideoAD);
  t.op("showAdmobInterstitialAd", &C::showAdmobInterstitialAd);
  t.op("ShowAdmobRewardeVideoAd", &C::ShowAdmobRewardeVideoAd);
  t.op("ShowUnityInterstitial", &C::ShowUnityInterstitial);
  t.op("ShowUnityRewardedVideo", &C::ShowUnityRewardedVideo);
  t.op("RewardedVideoComplete", &C::RewardedVideoComplete);
  t.op("RateUs", &C::RateUs);
  t.op("MoreApps", &C::MoreApps);
  t.op("OnAndroidTextSharingClick", &C::OnAndroidTextSharingClick);
  t.op("Interstitial_OnAdClosed", &C::Interstitial_OnAdClosed);
}

// Wraps f for an SDK event that may fire long after the subscription, so it holds a Ref and looks
// the component up again each time instead of keeping a bare pointer. The variadic lambda lets one
// wrapper serve events with no argument, a message, an AdReward or a ShowResult. Its return type
// is deduced, so this definition has to stay above its first use in the file.
template <class F>
auto CorvaneMonetization::deliver(const char* step, F f) {
  Ref<CorvaneMonetization> self(this);
  return [self, step, f](const auto&... args) {
    CorvaneMonetization* m = self.get();
    if (!m || !m->can_react() || !m->object().active_in_hierarchy()) return;
    m->world().guarded(m, step, [&] { f(*m, args...); });
  };
}

// Throws instead of returning null, so callers can use the reference directly. Inside swallow() a
// missing service costs just that one action; in unwrapped callers such as InitializeAdNetwork()
// and RequestInterstitialAds() the exception travels on.
MobileAds& CorvaneMonetization::first_network() const {
  auto* m = world().service<MobileAds>();
  if (!m) throw AdSdkError("the first ad network is not running");
  return *m;
}

PlacementAds& CorvaneMonetization::second_network() const {
  auto* p = world().service<PlacementAds>();
  if (!p) throw AdSdkError("the second ad network is not running");
  return *p;
}

// ---------------------------------------------------------------------------------------------
// Singleton and first frame

void CorvaneMonetization::awake() {
  // Comparing with this lets the hub that already holds the singleton pass. A later hub returns
  // before it touches instance, so the first one's ids, ads and subscriptions stay in force.
  if (CorvaneMonetization* current = instance.get(); current && current != this) {
    // The first hub stays for the whole run; a scene that brings another drops it.
    world().destroy(object());
    return;
  }
  instance = this;
  world().dont_destroy_on_load(object());
  // The SDKs are there from the start, as they are on the device, and their ads go on screen.
  MobileAds::in(world());
  PlacementAds::in(world());
  AdOverlayView::ensure(world());
}

void CorvaneMonetization::start() {
  if (instance.get() != this) return;  // a second hub on its way out
  AssignBannerPoitions();
  // The rewarded video is one object that is loaded again and again, so its events are subscribed
  // once, here. Interstitials and banners are new objects on each request and get their handlers
  // where they are created.
  rewardBasedVideoAd = first_network().rewarded_video();
  rewardBasedVideoAd->on_loaded.subscribe(
      deliver("HandleRewardBasedVideoLoaded", [](CorvaneMonetization& m) { m.HandleRewardBasedVideoLoaded(); }));
  rewardBasedVideoAd->on_failed_to_load.subscribe(
      deliver("HandleRewardBasedVideoFailedToLoad",
              [](CorvaneMonetization& m, const std::string& msg) { m.HandleRewardBasedVideoFailedToLoad(msg); }));
  rewardBasedVideoAd->on_opening.subscribe(
      deliver("HandleRewardBasedVideoOpened", [](CorvaneMonetization& m) { m.HandleRewardBasedVideoOpened(); }));
  rewardBasedVideoAd->on_started.subscribe(
      deliver("HandleRewardBasedVideoStarted", [](CorvaneMonetization& m) { m.HandleRewardBasedVideoStarted(); }));
  rewardBasedVideoAd->on_rewarded.subscribe(
      deliver("HandleRewardBasedVideoRewarded",
              [](CorvaneMonetization& m, const AdReward& r) { m.HandleRewardBasedVideoRewarded(r); }));
  rewardBasedVideoAd->on_closed.subscribe(
      deliver("HandleRewardBasedVideoClosed", [](CorvaneMonetization& m) { m.HandleRewardBasedVideoClosed(); }));
  rewardBasedVideoAd->on_leaving_application.subscribe(deliver(
      "HandleRewardBasedVideoLeftApplication", [](CorvaneMonetization& m) { m.HandleRewardBasedVideoLeftApplication(); }));
}

// Translates the scene's choice into the network's own enum, for example 5 (TopLeft) into
// top_left. It runs once, from start(), so a later change to BannerAdPosition does not move the
// banner. A number such as 9 matches no case and leaves BannerAdPOSITIONS at its previous value,
// top unless the scene set another.
void CorvaneMonetization::AssignBannerPoitions() {
  switch (BannerAdPosition) {
    case BannerAdPos::Bottom: BannerAdPOSITIONS = AdPosition::bottom; break;
    case BannerAdPos::BottomLeft: BannerAdPOSITIONS = AdPosition::bottom_left; break;
    case BannerAdPos::BottomRight: BannerAdPOSITIONS = AdPosition::bottom_right; break;
    case BannerAdPos::Center: BannerAdPOSITIONS = AdPosition::center; break;
    case BannerAdPos::Top: BannerAdPOSITIONS = AdPosition::top; break;
    case BannerAdPos::TopLeft: BannerAdPOSITIONS = AdPosition::top_left; break;
    case BannerAdPos::TopRight: BannerAdPOSITIONS = AdPosition::top_right; break;
    default: break;  // a value the enum does not name keeps the position as it is
  }
}

// ---------------------------------------------------------------------------------------------
// Start-up and requests

void CorvaneMonetization::InitializeAdNetwork() {
  // The ids are read at the moment of the call, so whoever changes them has to write the fields
  // first, as ConfigurationHandler does. TestMode is handed to the second network only.
  first_network().initialize(admobAppID);
  second_network().initialize(UnityGameId, TestMode);
}

void CorvaneMonetization::LoadAds() {
  RequestInterstitialAds();
  RequestAdmobRewardBasedVideo();
}

void CorvaneMonetization::LoadAdmobInterstitial() { RequestInterstitialAds(); }
void CorvaneMonetization::LoadAdmobRewardedVideoAD() { RequestAdmobRewardBasedVideo(); }

void CorvaneMonetization::RequestInterstitialAds() {
  // Each request replaces the held object, so from here on isAdmobInterstitialLoaded() answers for
  // the new ad and not the previous one. The handler has to be subscribed again because it belongs
  // to the object, not to the hub.
  interstitial = first_network().create_interstitial(InterstitialAdID);
  AdRequest request;
  interstitial->on_closed.subscribe(
      deliver("Interstitial_OnAdClosed", [](CorvaneMonetization& m) { m.Interstitial_OnAdClosed(); }));
  interstitial->load(request);
}

void CorvaneMonetization::Interstitial_OnAdClosed() { RequestInterstitialAds(); }

void CorvaneMonetization::RequestAdmobRewardBasedVideo() {
  swallow("rewarded video request", [&] {
    // The object is null until start() has run. A LoadAds() that comes earlier ends here with a
    // debug line, while the interstitial it requested just before stays requested.
    if (!rewardBasedVideoAd) throw AdSdkError("the rewarded-video object has not been taken yet");
    AdRequest request;
    // The id goes in with each load, so one changed by the remote configuration takes effect at
    // the next request without subscribing again.
    rewardBasedVideoAd->load(request, RewardedAdID);
  });
}

bool CorvaneMonetization::isAdmobInterstitialLoaded() const { return interstitial && interstitial->is_loaded(); }

// ---------------------------------------------------------------------------------------------
// Ad breaks

void CorvaneMonetization::showAdmobInterstitialAd() {
  if (isAdmobInterstitialLoaded())
    swallow("interstitial show", [&] {
      interstitial->show();
      log::info("SHOW AD XXX");
    });
  // A fresh interstitial is asked for at once, even while this one is on screen.
  RequestInterstitialAds();
}

void CorvaneMonetization::ShowAdmobRewardeVideoAd() {
  if (rewardBasedVideoAd && rewardBasedVideoAd->is_loaded())
    swallow("rewarded video show", [&] { rewardBasedVideoAd->show(); });
  // Runs whether a video was shown, was not ready or failed to show, because swallow() keeps a
  // failed show from leaving the method.
  RequestAdmobRewardBasedVideo();
}

void CorvaneMonetization::ShowInterstitialMediation() {
  // With the switch off the ad break does nothing at all, not even ask for a new ad.
  if (!is_ads) return;
  swallow("interstitial mediation", [&] {
    PlacementAds& second = second_network();
    // When the second network shows, the method returns without touching the first, so an
    // interstitial already loaded there is kept for a later break.
    if (second.is_ready()) {
      second.show();
      return;
    }
    if (isAdmobInterstitialLoaded()) {
      showAdmobInterstitialAd();
      log::info("SHOW AD XXX");
      return;
    }
    showAdmobInterstitialAd();  // nothing to show: this only asks for a new interstitial
  });
}

void CorvaneMonetization::ShowRewardedVideoMediation() {
  if (!is_ads) return;
  swallow("rewarded video mediation", [&] {
    PlacementAds& second = second_network();
    if (second.is_ready(RewardedPlacementId)) {
      ShowOptions options;
      // The second network reports its result through this callback, given anew with each show.
      // The first network needs none here, since its reward arrives through the on_rewarded
      // subscription made in start().
      options.result_callback = deliver("HandleShowResult", [](CorvaneMonetization& m, ShowResult r) { m.HandleShowResult(r); });
      second.show(RewardedPlacementId, std::move(options));
      return;
    }
    if (rewardBasedVideoAd && rewardBasedVideoAd->is_loaded()) {
      ShowAdmobRewardeVideoAd();
      return;
    }
    ShowAdmobRewardeVideoAd();  // nothing to show: this only asks for a new video
    log::info("SHOW AD XXX");
  });
}

// Direct show that does not look at is_ads and does not fall back to the first network: if nothing
// is ready, nothing happens. It is not wrapped in swallow(), so a missing second network throws to
// the caller.
void CorvaneMonetization::ShowUnityInterstitial() {
  PlacementAds& second = second_network();
  if (second.is_ready()) second.show();
}

void CorvaneMonetization::ShowUnityRewardedVideo() {
  PlacementAds& second = second_network();
  if (!second.is_ready(RewardedPlacementId)) return;
  ShowOptions options;
  options.result_callback = deliver("HandleShowResult", [](CorvaneMonetization& m, ShowResult r) { m.HandleShowResult(r); });
  second.show(RewardedPlacementId, std::move(options));
}

// ---------------------------------------------------------------------------------------------
// Rewards

void CorvaneMonetization::HandleShowResult(ShowResult result) {
  switch (result) {
    case ShowResult::failed: log::error("The ad failed to be shown."); break;
    case ShowResult::skipped: log::info("The ad was skipped before reaching the end."); break;
    // Only a video watched to the end pays out; a skipped or failed one is just logged.
    case ShowResult::finished:
      log::info("The ad was successfully shown.");
      RewardedVideoComplete();
      break;
    default: break;
  }
}

void CorvaneMonetization::HandleRewardBasedVideoRewarded(const AdReward& reward) {
  // The network's amount and type are only logged. The level is called without them, so the extra
  // time does not depend on what the network reports.
  log::info("HandleRewardBasedVideoRewarded event received for {} {}", format_shortest(reward.amount), reward.type);
  RewardedVideoComplete();
  RequestAdmobRewardBasedVideo();
}

void CorvaneMonetization::RewardedVideoComplete() {
  // The running level takes the reward; in menus and on the test panel there is none.
  call_named_op(world(), "GeneralController", "GiveExtraTime");
}

void CorvaneMonetization::HandleRewardBasedVideoLoaded() { log::info("HandleRewardBasedVideoLoaded event received"); }

void CorvaneMonetization::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
  // A failed load is not retried from here, which avoids a tight loop while offline; the next
  // request comes from a later ad break or load call.
  log::info("HandleRewardBasedVideoFailedToLoad event received with message: {}", message);
}

void CorvaneMonetization::HandleRewardBasedVideoOpened() { log::info("HandleRewardBasedVideoOpened event received"); }
void CorvaneMonetization::HandleRewardBasedVideoStarted() { log::info("HandleRewardBasedVideoStarted event received"); }
void CorvaneMonetization::HandleRewardBasedVideoClosed() { log::info("HandleRewardBasedVideoClosed event received"); }

void CorvaneMonetization::HandleRewardBasedVideoLeftApplication() {
  log::info("HandleRewardBasedVideoLeftApplication event received");
}

// ---------------------------------------------------------------------------------------------
// Banners

void CorvaneMonetization::showAdmobBannerAd() {
  swallow("banner", [&] {
    AdRequest request;
    // An earlier banner view is left as it is.
    bannerAd = first_network().create_banner(BannerAdID, AdSize::smart_banner, BannerAdPOSITIONS);
    // Handlers are attached before load(), so an answer that comes quickly is not missed.
    bannerAd->on_loaded.subscribe(deliver("HandleAdLoaded", [](CorvaneMonetization& m) { m.HandleAdLoaded(); }));
    bannerAd->on_failed_to_load.subscribe(deliver(
        "HandleAdFailedToLoad", [](CorvaneMonetization& m, const std::string& msg) { m.HandleAdFailedToLoad(msg); }));
    bannerAd->load(request);
  });
}

void CorvaneMonetization::HandleAdLoaded() {
  isAdMobBannerLoaded = true;
  log::info("HandleAdLoaded event received");
}

void CorvaneMonetization::HandleAdFailedToLoad(const std::string& message) {
  isAdMobBannerLoaded = false;
  log::info("HandleFailedToReceiveAd event received with message: {}", message);
}

void CorvaneMonetization::HideAdmobBannerAd() {
  if (!bannerAd) return;
  swallow("banner hide", [&] {
    bannerAd->hide();
    // The view is destroyed as well as hidden, so bringing the banner back takes
    // showAdmobBannerAd(), which creates and loads a new one. The large banner is only hidden and
    // can be shown again as it is.
    bannerAd->destroy();
  });
}

void CorvaneMonetization::showAdmobLargeBannerAd() {
  swallow("large banner", [&] {
    // The flag decides between reuse and a fresh start. On a first call it is false, so a view is
    // created and loaded; LargeBannerAdLoaded() sets it, and the next call shows that same view
    // again without a request.
    if (isLargeBannerAdLoaded) {
      if (largeBannerAd) {
        largeBannerAd->hide();
        largeBannerAd->show();
      }
      return;
    }
    // Not loaded (never asked, still loading, or failed): start over with a new view.
    if (largeBannerAd) largeBannerAd->destroy();
    AdRequest request;
    largeBannerAd = first_network().create_banner(LargeBannerAdID, AdSize::medium_rectangle, AdPosition::top_left);
    largeBannerAd->on_loaded.subscribe(
        deliver("LargeBannerAdLoaded", [](CorvaneMonetization& m) { m.LargeBannerAdLoaded(); }));
    largeBannerAd->on_failed_to_load.subscribe(deliver(
        "LargeBannerAdFailedToLoad", [](CorvaneMonetization& m, const std::string& msg) { m.LargeBannerAdFailedToLoad(msg); }));
    largeBannerAd->load(request);
  });
}

void CorvaneMonetization::hideAdmobLargeBannerAd() {
  if (!largeBannerAd) return;
  // The loaded flag stays, so the next show puts the same view back without a new load.
  swallow("large banner hide", [&] { largeBannerAd->hide(); });
}

void CorvaneMonetization::LargeBannerAdLoaded() {
  isLargeBannerAdLoaded = true;
  log::info("HandleAdLoaded event received");
}

// Clearing the flag makes the next showAdmobLargeBannerAd() destroy the failed view and request a
// new one.
void CorvaneMonetization::LargeBannerAdFailedToLoad(const std::string&) { isLargeBannerAdLoaded = false; }

// ---------------------------------------------------------------------------------------------
// Store links and sharing

std::string CorvaneMonetization::store_page_link(const std::string& package_id) {
  // Encoding keeps the id inside its own parameter: an & in it becomes %26 and cannot start
  // another one. Callers can therefore append "&hl=en" afterwards.
  return std::string(kStoreHost) + "/store/apps/details?id=" + url_encode(package_id);
}

void CorvaneMonetization::RateUs() {
  auto* platform = world().service<Platform>();
  if (!platform) {
    log::warn("RateUs: no platform services; the store page is not opened");
    return;
  }
  // The platform's id is stored in the field, not just used once, so share texts built after this
  // call carry it too.
  if (Android_Package_Name.empty()) Android_Package_Name = platform->package_id();
  platform->open_link(store_page_link(Android_Package_Name) + "&hl=en");
}

void CorvaneMonetization::MoreApps() {
  auto* platform = world().service<Platform>();
  if (!platform) {
    log::warn("MoreApps: no platform services; the developer page is not opened");
    return;
  }
  platform->open_link(More_Apps_Link_Android);
}

void CorvaneMonetization::OnAndroidTextSharingClick() { start_sequence("ShareAndroidText", ShareAndroidText()); }

Sequence CorvaneMonetization::ShareAndroidText() {
  // The share text takes the package id as it stands (RateUs's fallback does not apply here).
  const std::string text = store_page_link(Android_Package_Name) + "&hl=en" + "\n" + Description;
  // The text is already built at this point, so field changes made during the wait do not reach
  // it. The platform is looked up only after the wait, when it is needed.
  co_await end_of_frame();
  auto* platform = world().service<Platform>();
  if (!platform) {
    log::warn("share: no platform services; nothing is shared");
    co_return;
  }
  AndroidBridge& bridge = platform->android();
  AndroidObject intent = bridge.create(kAndroidIntent);
  // Action, type and extras have to be on the intent before createChooser() wraps it. The action
  // and extra names are read from the Android class itself. Title travels as the subject, while
  // the sheet's own heading is the fixed "Share Via".
  bridge.call(intent, "setAction", {bridge.get_static(kAndroidIntent, "ACTION_SEND")});
  bridge.call(intent, "setType", {"text/plain"});
  bridge.call(intent, "putExtra", {bridge.get_static(kAndroidIntent, "EXTRA_SUBJECT"), Title});
  bridge.call(intent, "putExtra", {bridge.get_static(kAndroidIntent, "EXTRA_TEXT"), text});
  AndroidObject activity = bridge.current_activity();
  // createChooser is a static Java method, so this call takes the class name where the calls above
  // take the intent object.
  AndroidValue chooser = bridge.call(kAndroidIntent, "createChooser", {intent, "Share Via"});
  bridge.call(activity, "startActivity", {chooser});
}

}  // namespace nr::game
