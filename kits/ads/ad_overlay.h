// AdOverlay: what an ad puts on the screen while it is up: a banner in its corner, or a
// full-screen "test ad" panel whose close button (×) shows a moment after it opens, as real ad
// screens do (only a rewarded video shows a countdown to its reward). The
// networks keep them; the overlay view draws them and forwards the close button.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "kits/ads/ad_types.h"

namespace nr {

enum class AdOverlayKind { banner, interstitial, rewarded_video };

struct AdOverlay {
  uint64_t id = 0;
  std::string network;  // service name of the network that shows it
  AdOverlayKind kind = AdOverlayKind::banner;
  std::string label;    // "interstitial#3", "banner#1", "placement video"
  std::string unit;     // ad unit id or placement id
  AdRect rect;
  int screen_width = 1280, screen_height = 720;  // the screen `rect` is placed on
  bool visible = true;
  double opened_at = 0;  // unscaled seconds
  // Rewarded videos: seconds from opening until the reward is earned; 0 for none.
  double reward_after = 0;
  bool reward_earned = false;
  // Full-screen ads: seconds from opening until the close button shows.
  double close_after = 0;
  // When it closes by itself (headless runs); infinity waits for the close button.
  double closes_at = std::numeric_limits<double>::infinity();

  // Called by the network: once when the reward is earned, once when it closes (by the user's
  // close button, or by itself), and on a tap.
  std::function<void()> on_reward;
  std::function<void(bool by_user)> on_close;
  std::function<void()> on_click;  // the player tapped the ad: it leaves the application

  bool full_screen() const { return kind != AdOverlayKind::banner; }
  // Seconds left until the reward at unscaled time `now` (0 once earned).
  double countdown(double now) const;
  // The close button is on screen at unscaled time `now`.
  bool closable(double now) const { return now + 1e-9 >= opened_at + close_after; }
};

const char* to_string(AdOverlayKind k);

}  // namespace nr
