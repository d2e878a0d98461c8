// MobileAds: the first network simulator's service: initialisation, ad objects, the frame step
// that delivers their events, the player's hand on a shown ad, and the session dump.
#include "kits/ads/mobile_ads.h"

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "kits/ads/mobile_ads_core.h"

namespace nr {

// Owns the first network's core, makes the ad objects that share it, and drives them. Calls from
// the game are written to the scheduler's log and may queue callbacks; frame_start() steps the
// scheduler, which runs those that are due, and they log and raise the events. The service holds
// the core strongly and the banners and interstitials hold it weakly, so their later calls notice
// when the network has shut down. The close and click methods stand in for the player's hand.
std::string MobileAdsCore::load_failure(AdFill fill, const std::string& unit) const {
  if (unit.empty()) return "Invalid request: the ad unit id is empty.";
  switch (fill) {
    case AdFill::fill: return {};
    case AdFill::no_fill: return "No fill.";
    case AdFill::load_error: return "Network error.";
  }
  return {};
}

// Throwing here lets callers use the result without a null check. The returned reference also
// keeps the core alive until the call using it ends.
std::shared_ptr<MobileAdsCore> lock_core(const std::weak_ptr<MobileAdsCore>& weak) {
  auto core = weak.lock();
  if (!core) throw AdSdkError("the first ad network is not running");
  return core;
}

MobileAds::MobileAds(MobileAdsSettings settings) : core_(std::make_shared<MobileAdsCore>()) {
  core_->settings = std::move(settings);
  // The rewarded video needs a pointer to the core, so it can only be made once the core exists.
  core_->rewarded = std::make_shared<RewardedVideoAd>(core_);
}

MobileAds::~MobileAds() = default;

MobileAds& MobileAds::in(World& world) {
  if (auto* m = world.service<MobileAds>()) return *m;
  // The first request adds the service, so a session step can change settings before the game has
  // used ads.
  return static_cast<MobileAds&>(world.add_service(std::make_unique<MobileAds>()));
}

// Unscaled time keeps ads loading and closing when game time is slowed or paused.
void MobileAds::frame_start(World& world) { core_->scheduler.step(world.time().unscaled_time); }

void MobileAds::initialize(const std::string& app_id) {
  core_->scheduler.record_call("initialize " + app_id);
  // An empty app id only warns, and the network still counts as initialised. The placement network
  // refuses an empty game id instead.
  if (app_id.empty()) log::warn("mobile ads: initialised without an app id");
  core_->initialized = true;
  core_->app_id = app_id;
}

bool MobileAds::initialized() const { return core_->initialized; }

std::shared_ptr<InterstitialAd> MobileAds::create_interstitial(const std::string& ad_unit_id) {
  // Interstitials and banners are numbered separately from 1, so the first of each are
  // interstitial#1 and banner#1.
  int n = core_->next_interstitial++;
  auto ad = std::make_shared<InterstitialAd>(core_, ad_unit_id, n);
  core_->scheduler.record_call("create_interstitial " + ad->label() + " " + ad_unit_id);
  return ad;
}

std::shared_ptr<BannerView> MobileAds::create_banner(const std::string& ad_unit_id, AdSize size, AdPosition position) {
  int n = core_->next_banner++;
  auto view = std::make_shared<BannerView>(core_, ad_unit_id, size, position, n);
  core_->scheduler.record_call(fmt::format("create_banner {} {} {} {}", view->label(), ad_unit_id, to_string(size),
                                           to_string(position)));
  // This reference keeps the banner alive without the game's handle, until destroy() removes it.
  // Interstitials get no such entry and live by their handle and pending callbacks.
  core_->banners.push_back(view);
  return view;
}

std::shared_ptr<RewardedVideoAd> MobileAds::rewarded_video() const { return core_->rewarded; }

bool MobileAds::close_ad() {
  AdOverlay* top = core_->scheduler.top_full_screen();
  if (!top) return false;
  // The label is read before the close, as top may no longer be valid after it.
  core_->scheduler.record_call("close_ad " + top->label);
  return core_->scheduler.close(top->id, true);
}

bool MobileAds::click_ad() {
  AdOverlay* top = core_->scheduler.top_full_screen();
  if (!top) return false;
  core_->scheduler.record_call("click_ad " + top->label);
  // An ad without a click handler still answers true: the result tells whether an ad was up, not
  // whether anything reacted.
  if (top->on_click) top->on_click();
  return true;
}

MobileAdsSettings& MobileAds::settings() { return core_->settings; }
const std::vector<std::string>& MobileAds::calls() const { return core_->scheduler.calls(); }
const std::vector<std::string>& MobileAds::events() const { return core_->scheduler.events(); }
AdScheduler& MobileAds::scheduler() { return core_->scheduler; }
const AdScheduler& MobileAds::scheduler() const { return core_->scheduler; }

// Holds the start-up state, both logs and the open overlays. The settings are left out, so a dump
// alone does not tell which answers were configured.
JsonValue MobileAds::dump_state() const {
  JsonValue j = JsonValue::object();
  j.set("initialized", core_->initialized);
  j.set("app_id", core_->app_id);
  JsonValue calls = JsonValue::array();
  for (auto& c : core_->scheduler.calls()) calls.push_back(c);
  j.set("calls", std::move(calls));
  JsonValue events = JsonValue::array();
  for (auto& e : core_->scheduler.events()) events.push_back(e);
  j.set("events", std::move(events));
  j.set("overlays", core_->scheduler.overlays_json());
  return j;
}

}  // namespace nr
