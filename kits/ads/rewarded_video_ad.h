// RewardedVideoAd: the first network's single rewarded-video object (the same one for the life
// of the network). load() fetches a video for an ad unit; show() plays it as a full-screen
// overlay that counts down and then earns the reward (on_rewarded); closing it before the end
// skips the reward. Events: loaded, failed to load (message), opening, started, rewarded,
// closed, leaving application, in that order for one shown video.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kits/ads/ad_event.h"
#include "kits/ads/ad_types.h"

namespace nr {

struct MobileAdsCore;

class RewardedVideoAd : public std::enable_shared_from_this<RewardedVideoAd> {
 public:
  explicit RewardedVideoAd(std::weak_ptr<MobileAdsCore> core) : core_(std::move(core)) {}

  AdEvent<> on_loaded;
  AdEvent<std::string> on_failed_to_load;
  AdEvent<> on_opening;
  AdEvent<> on_started;
  AdEvent<AdReward> on_rewarded;
  AdEvent<> on_closed;
  AdEvent<> on_leaving_application;

  // Fetches a video for `ad_unit_id`; ignored while one is loading or loaded (it may run while
  // a video is showing). AdSdkError once the network is gone.
  void load(const AdRequest& request, const std::string& ad_unit_id);
  bool is_loaded() const { return loaded_; }
  // Plays the loaded video (nothing when none is loaded). AdSdkError when show fails (a setting).
  void show();

  bool loading() const { return loading_; }
  bool showing() const { return showing_; }
  const std::string& ad_unit_id() const { return unit_; }

 private:
  std::weak_ptr<MobileAdsCore> core_;
  std::string unit_;
  bool loading_ = false;
  bool loaded_ = false;
  bool showing_ = false;
};

}  // namespace nr
