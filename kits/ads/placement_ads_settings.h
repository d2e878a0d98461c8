// PlacementAdsSettings: how the second ad network simulator answers: the placements the game
// has at the network, whether each fills, whether a show fails, and how a shown ad ends when
// nobody presses a button.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "kits/ads/ad_types.h"

namespace nr {

struct PlacementAdsSettings {
  // The placements set up for the game at the network; the first show and is_ready without a
  // placement use default_placement.
  std::vector<std::string> placements{"video", "rewardedVideo"};
  std::string default_placement = "video";
  // The placements whose ads are rewarded videos (a countdown, then the reward); the others show
  // skippable interstitial videos.
  std::vector<std::string> rewarded_placements{"rewardedVideo"};
  AdFill fill = AdFill::fill;
  std::map<std::string, AdFill, std::less<>> placement_fill;  // per placement, over `fill`
  // show() reports failed instead of opening the ad.
  bool show_fails = false;
  // Frames for initialisation and for each placement's load; a placement that did not fill
  // tries again after retry_frames.
  int load_frames = 3;
  int retry_frames = 120;
  // Shown ads run video_seconds; closing earlier skips them. With auto_close they close by
  // themselves (headless runs) with auto_result: finished at the end, skipped half-way.
  bool auto_close = true;
  double video_seconds = 5;
  ShowResult auto_result = ShowResult::finished;
  // A shown ad's close button appears this long after it opens.
  double close_button_seconds = 1;
  int screen_width = 1280;
  int screen_height = 720;

  AdFill fill_of(std::string_view placement) const {
    auto it = placement_fill.find(placement);
    return it == placement_fill.end() ? fill : it->second;
  }
};

}  // namespace nr
