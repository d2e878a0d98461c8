// The first network simulator's shared state, which the service and its ad objects reach (the
// objects hold it weakly, so a call after the network has shut down raises AdSdkError). Private
// to kits/ads.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kits/ads/ad_scheduler.h"
#include "kits/ads/mobile_ads_settings.h"

namespace nr {

class BannerView;
class RewardedVideoAd;

struct MobileAdsCore {
  AdScheduler scheduler{"mobile_ads"};
  MobileAdsSettings settings;
  bool initialized = false;
  std::string app_id;
  int next_interstitial = 1;
  int next_banner = 1;
  // Banner views stay on screen until destroyed, whether or not the game keeps their handle.
  std::vector<std::shared_ptr<BannerView>> banners;
  std::shared_ptr<RewardedVideoAd> rewarded;

  // What a load of this kind gets: empty when it fills, else the failure message.
  std::string load_failure(AdFill fill, const std::string& unit) const;
};

// The core an ad object was made by, or AdSdkError when the network is gone.
std::shared_ptr<MobileAdsCore> lock_core(const std::weak_ptr<MobileAdsCore>& weak);

}  // namespace nr
