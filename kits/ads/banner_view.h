// BannerView: a banner of the first network at a screen position. Once loaded it becomes
// visible by itself (unless hidden); hide() and show() toggle it; destroy() takes it off the
// screen for good. A banner view stays on screen until destroyed, even when the game drops its
// handle (the network keeps it), as the SDK's native views do.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kits/ads/ad_event.h"
#include "kits/ads/ad_types.h"

namespace nr {

struct MobileAdsCore;

class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  BannerView(std::weak_ptr<MobileAdsCore> core, std::string ad_unit_id, AdSize size, AdPosition position, int serial);

  AdEvent<> on_loaded;
  AdEvent<std::string> on_failed_to_load;  // the failure message

  // Loads (or reloads) the banner. AdSdkError once the network is gone.
  void load(const AdRequest& request);
  void hide();
  void show();
  void destroy();

  bool loaded() const { return loaded_; }
  bool loading() const { return loading_; }
  bool destroyed() const { return destroyed_; }
  // On screen: loaded, not hidden, not destroyed.
  bool visible() const;
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }
  const std::string& ad_unit_id() const { return unit_; }
  const std::string& label() const { return label_; }
  // Where it sits on the network's screen.
  AdRect rect() const;

 private:
  void sync_overlay();

  std::weak_ptr<MobileAdsCore> core_;
  std::string unit_;
  AdSize size_;
  AdPosition position_;
  std::string label_;
  bool loading_ = false;
  bool loaded_ = false;
  bool hidden_ = false;
  bool destroyed_ = false;
  uint64_t load_serial_ = 0;  // a newer load or a destroy makes older results stale
  uint64_t overlay_ = 0;
};

}  // namespace nr
