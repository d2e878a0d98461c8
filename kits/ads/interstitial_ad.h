// InterstitialAd: one full-screen ad of the first network, for one ad unit. It is used once:
// load, show when loaded, close; the game asks for a new one per request. Dropping the handle
// while it is on screen does not end it: it still reports its close.
#pragma once

#include <memory>
#include <string>

#include "kits/ads/ad_event.h"
#include "kits/ads/ad_types.h"

namespace nr {

struct MobileAdsCore;

class InterstitialAd : public std::enable_shared_from_this<InterstitialAd> {
 public:
  enum class State { idle, loading, loaded, failed, showing, used, destroyed };

  InterstitialAd(std::weak_ptr<MobileAdsCore> core, std::string ad_unit_id, int serial);

  AdEvent<> on_loaded;
  AdEvent<std::string> on_failed_to_load;  // the failure message
  AdEvent<> on_opening;
  AdEvent<> on_closed;                     // once, when the player closes the shown ad
  AdEvent<> on_leaving_application;

  // Starts loading (ignored unless idle or after a failed load). AdSdkError once the network is gone.
  void load(const AdRequest& request);
  bool is_loaded() const { return state_ == State::loaded; }
  // Opens the full-screen ad when loaded (nothing otherwise). AdSdkError when the network's
  // show fails (a setting) or it is gone.
  void show();
  void destroy();

  State state() const { return state_; }
  const std::string& ad_unit_id() const { return unit_; }
  const std::string& label() const { return label_; }

 private:
  std::weak_ptr<MobileAdsCore> core_;
  std::string unit_;
  std::string label_;
  State state_ = State::idle;
};

}  // namespace nr
