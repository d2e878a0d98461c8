// The "ads" session command: the simulators' settings and the player's hand on a shown ad.
#include "kits/ads/ad_session_commands.h"

#include <string>

#include "engine/core/world.h"
#include "engine/session/session_runner.h"
#include "kits/ads/ad_overlay_view.h"
#include "kits/ads/mobile_ads.h"
#include "kits/ads/placement_ads.h"

namespace nr {

namespace {

// Turns the words of an "ads" session step into changed simulator settings or a press on a shown
// ad. The handler registered at the end picks a branch from the first argument; the two setting
// commands fetch their service from the world, find the setting by its word and parse the value
// straight into it. Bad input is reported through r.fail with the step. The settings are live, so
// a step takes effect when the network next reads that setting, not on an ad already opened.
bool parse_bool(const std::string& s, bool& out) {
  // The comma form stores the value and then answers true. Other text leaves out as it was, so a
  // bad word does not disturb the setting behind it.
  if (s == "true") return out = true, true;
  if (s == "false") return out = false, true;
  return false;
}

void mobile_command(SessionRunner& r, const SessionStep& s) {
  MobileAds& ads = MobileAds::in(r.world());
  MobileAdsSettings& cfg = ads.settings();
  if (s.args.size() != 3) return r.fail(s, "usage: ads mobile SETTING VALUE");
  const std::string& key = s.args[1];
  const std::string& value = s.args[2];
  // Null here only means that the word names no fill setting; it is then tried as a true/false
  // setting below.
  AdFill* fill = key == "interstitial" ? &cfg.interstitial : key == "rewarded" ? &cfg.rewarded
                 : key == "banner"     ? &cfg.banner
                                       : nullptr;
  if (fill) {
    if (!parse_ad_fill(value, *fill)) r.fail(s, "expected fill, no_fill or load_error, got \"" + value + "\"");
    return;
  }
  bool* flag = key == "show_fails" ? &cfg.show_fails : key == "auto_close" ? &cfg.auto_close
               : key == "video_watched" ? &cfg.video_watched
                                        : nullptr;
  if (!flag) return r.fail(s, "unknown setting \"" + key + "\"");
  if (!parse_bool(value, *flag)) r.fail(s, "expected true or false, got \"" + value + "\"");
}

void placement_command(SessionRunner& r, const SessionStep& s) {
  PlacementAds& ads = PlacementAds::in(r.world());
  PlacementAdsSettings& cfg = ads.settings();
  // This check comes before args[1] and back() are read. Four arguments are let through here
  // because the fill setting may name a placement; the other settings are held to three further
  // down.
  if (s.args.size() < 3) return r.fail(s, "usage: ads placement SETTING [PLACEMENT] VALUE");
  const std::string& key = s.args[1];
  const std::string& value = s.args.back();
  if (key == "fill") {
    AdFill f;
    if (!parse_ad_fill(value, f)) return r.fail(s, "expected fill, no_fill or load_error, got \"" + value + "\"");
    // "ads placement fill NAME no_fill" arrives as four arguments with NAME at index 2, and
    // changes that placement's entry alone.
    if (s.args.size() == 4)
      cfg.placement_fill[s.args[2]] = f;
    else
      cfg.fill = f;
    return;
  }
  if (s.args.size() != 3) return r.fail(s, "usage: ads placement SETTING VALUE");
  if (key == "result") {
    if (!parse_show_result(value, cfg.auto_result))
      r.fail(s, "expected finished, skipped or failed, got \"" + value + "\"");
    return;
  }
  bool* flag = key == "show_fails" ? &cfg.show_fails : key == "auto_close" ? &cfg.auto_close : nullptr;
  if (!flag) return r.fail(s, "unknown setting \"" + key + "\"");
  if (!parse_bool(value, *flag)) r.fail(s, "expected true or false, got \"" + value + "\"");
}

}  // namespace

void add_ad_session_commands(SessionRunner& runner) {
  runner.add_command("ads", 1, 4, "ads mobile|placement SETTING [PLACEMENT] VALUE | ads close | ads click",
                     [](SessionRunner& r, const SessionStep& s) {
                       const std::string& what = s.args[0];
                       if (what == "mobile") return mobile_command(r, s);
                       if (what == "placement") return placement_command(r, s);
                       if (what == "close") {
                         if (!AdOverlayView::close_top(r.world())) r.fail(s, "no full-screen ad is up");
                         return;
                       }
                       if (what == "click") {
                         // The tap leaves the ad open; a step that wants it gone still needs "ads
                         // close".
                         if (!MobileAds::in(r.world()).click_ad()) r.fail(s, "no full-screen ad is up");
                         return;
                       }
                       r.fail(s, "unknown ads command \"" + what + "\"");
                     });
}

}  // namespace nr
