// MobileAdsSettings: how the first ad network simulator answers, so that every path of the
// game's mediation can be played: whether each kind of ad fills, fails to load or fails to show,
// how long loads and shown ads take, and how a rewarded video ends when nobody presses a button.
#pragma once

#include <string>

#include "kits/ads/ad_types.h"

namespace nr {

struct MobileAdsSettings {
  AdFill interstitial = AdFill::fill;
  AdFill rewarded = AdFill::fill;
  AdFill banner = AdFill::fill;
  // show() raises the SDK's failure instead of opening the ad.
  bool show_fails = false;
  // Frames from a load request until its loaded or failed event.
  int load_frames = 3;
  // Shown ads close by themselves after their time (headless runs); off, they wait for the
  // close button of the overlay.
  bool auto_close = true;
  double interstitial_seconds = 3;
  // A shown ad's close button appears this long after it opens.
  double close_button_seconds = 1;
  // A rewarded video counts down this long, then earns its reward.
  double video_seconds = 5;
  // Closing by itself: after the reward (watched) or half-way through (skipped).
  bool video_watched = true;
  std::string reward_type = "coins";
  double reward_amount = 1;
  int screen_width = 1280;
  int screen_height = 720;
};

}  // namespace nr
