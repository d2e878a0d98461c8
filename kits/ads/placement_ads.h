// PlacementAds: the second ad network, a local simulator of an interstitial and rewarded-video
// SDK with placements. The calls the game relies on:
//
//   initialize(game id, test mode)     nothing returned; placements start loading
//   is_ready() / is_ready(placement)   answered at once
//   show()                             the default placement's ad
//   show(placement, options)           options.result_callback is called once, on a later
//                                      frame: failed, skipped or finished
//
// Initialisation and each placement's load take a few frames; a placement is loaded again after
// it has been shown. Every callback arrives in this service's frame step, on the main thread.
// A shown ad is a full-screen overlay that closes by itself after its time when
// settings().auto_close is on, else through close_ad() (its close button): before the end of
// the video that is a skip. Without a game id the network never becomes ready.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/service.h"
#include "kits/ads/ad_scheduler.h"
#include "kits/ads/placement_ads_settings.h"

namespace nr {

class World;

struct ShowOptions {
  std::function<void(ShowResult)> result_callback;
};

class PlacementAds : public Service {
 public:
  explicit PlacementAds(PlacementAdsSettings settings = {});
  ~PlacementAds() override;
  PlacementAds(const PlacementAds&) = delete;
  PlacementAds& operator=(const PlacementAds&) = delete;

  // The world's network, added with default settings when missing. Call it from component
  // steps, never from inside another service's frame step.
  static PlacementAds& in(World& world);

  const char* service_name() const override { return "placement_ads"; }
  void frame_start(World& world) override;
  JsonValue dump_state() const override;

  void initialize(const std::string& game_id, bool test_mode);
  bool is_initialized() const { return initialized_; }
  bool test_mode() const { return test_mode_; }

  bool is_ready() const;
  bool is_ready(std::string_view placement) const;
  void show();
  void show(std::string_view placement, ShowOptions options);

  // The player's hand on the shown ad: its close button (a skip before the end of the video).
  bool close_ad();

  PlacementAdsSettings& settings() { return settings_; }
  const std::vector<std::string>& calls() const { return scheduler_.calls(); }
  const std::vector<std::string>& events() const { return scheduler_.events(); }
  AdScheduler& scheduler() { return scheduler_; }
  const AdScheduler& scheduler() const { return scheduler_; }

 private:
  enum class Load { none, loading, ready, waiting, showing };
  struct Placement {
    Load state = Load::none;
    uint64_t serial = 0;  // stale load results are dropped
  };

  void load(const std::string& placement, int frames);
  void open(const std::string& placement, std::function<void(ShowResult)> done);
  void report(std::function<void(ShowResult)> done, ShowResult result, const std::string& placement);

  PlacementAdsSettings settings_;
  AdScheduler scheduler_{"placement_ads"};
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool initializing_ = false;
  bool initialized_ = false;
  bool test_mode_ = false;
  std::string game_id_;
  std::map<std::string, Placement, std::less<>> placements_;
};

}  // namespace nr
