// MobileAds: the first ad network, a local simulator of a banner, interstitial and
// rewarded-video SDK. It keeps the calls and events the game relies on:
//
//   initialize(app id)                       nothing returned
//   create_interstitial(unit)                a new InterstitialAd per request
//   create_banner(unit, size, position)      a BannerView; visible by itself once loaded
//   rewarded_video()                         the one RewardedVideoAd of the network
//
// Ads load over a few frames (settings().load_frames); readiness (is_loaded) answers at once;
// every event arrives in this service's frame step on the main thread, on a later frame than
// the call that caused it. A shown ad is an overlay (see AdOverlay) that closes by itself after
// its time when settings().auto_close is on, else when close_ad() is called (its close button).
// Fill, no fill, load failure and show failure are settings. Empty ad unit ids fail to load.
// Loads before initialize() are served, as the SDK initialises itself on first use.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/service.h"
#include "kits/ads/ad_scheduler.h"
#include "kits/ads/banner_view.h"
#include "kits/ads/interstitial_ad.h"
#include "kits/ads/mobile_ads_settings.h"
#include "kits/ads/rewarded_video_ad.h"

namespace nr {

class World;
struct MobileAdsCore;

class MobileAds : public Service {
 public:
  explicit MobileAds(MobileAdsSettings settings = {});
  ~MobileAds() override;
  MobileAds(const MobileAds&) = delete;
  MobileAds& operator=(const MobileAds&) = delete;

  // The world's network, added with default settings when missing. Call it from component
  // steps, never from inside another service's frame step.
  static MobileAds& in(World& world);

  const char* service_name() const override { return "mobile_ads"; }
  void frame_start(World& world) override;
  JsonValue dump_state() const override;

  void initialize(const std::string& app_id);
  bool initialized() const;

  std::shared_ptr<InterstitialAd> create_interstitial(const std::string& ad_unit_id);
  std::shared_ptr<BannerView> create_banner(const std::string& ad_unit_id, AdSize size, AdPosition position);
  std::shared_ptr<RewardedVideoAd> rewarded_video() const;

  // The player's hand on the full-screen ad on top: its close button, or a tap on the ad (which
  // leaves the application). False when no full-screen ad is up.
  bool close_ad();
  bool click_ad();

  MobileAdsSettings& settings();
  const std::vector<std::string>& calls() const;
  const std::vector<std::string>& events() const;
  AdScheduler& scheduler();
  const AdScheduler& scheduler() const;

 private:
  std::shared_ptr<MobileAdsCore> core_;
};

}  // namespace nr
