// The "ads" session command sets what the simulators answer and presses a shown ad's close.
#include "kits/ads/ad_session_commands.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/session/session_runner.h"
#include "kits/ads/mobile_ads.h"
#include "kits/ads/placement_ads.h"

namespace nr {
namespace {

// Feeds script text to a session runner and checks that it changes the settings of the networks in
// the runner's world. Lines with an unknown value, or a close with no ad up, make run_text return
// false.
TEST(AdSessionCommands, SettingsAndTheCloseButton) {
  log::set_stderr(false);
  World world;
  std::ostringstream out;
  SessionRunner runner(world, out);
  add_ad_session_commands(runner);
  EXPECT_TRUE(runner.run_text(
      "ads mobile interstitial no_fill\nads mobile show_fails true\nads placement fill rewardedVideo load_error\n"
      "ads placement result skipped\nads placement auto_close false\n"));
  MobileAds& m = MobileAds::in(world);
  PlacementAds& p = PlacementAds::in(world);
  EXPECT_EQ(m.settings().interstitial, AdFill::no_fill);
  EXPECT_TRUE(m.settings().show_fails);
  // Only the named placement takes the error, while the other keeps the general fill.
  EXPECT_EQ(p.settings().fill_of("rewardedVideo"), AdFill::load_error);
  EXPECT_EQ(p.settings().fill_of("video"), AdFill::fill);
  EXPECT_EQ(p.settings().auto_result, ShowResult::skipped);

  EXPECT_FALSE(runner.run_text("ads mobile interstitial plenty\n"));
  EXPECT_FALSE(runner.run_text("ads close\n")) << "no ad is up";

  // The script set show_fails for the mobile network only, so this show works, and auto_close
  // false keeps the ad up until the close command.
  p.initialize("1234567", false);
  world.run_frames(10);
  p.show();
  EXPECT_TRUE(runner.run_text("frames 2\nads close\n"));
  EXPECT_EQ(p.scheduler().top_full_screen(), nullptr);
  JsonValue dump = p.dump_state();
  ASSERT_NE(dump.find("calls"), nullptr);
  EXPECT_EQ(dump.find("calls")->items().back().as_string(), "close_ad placement video");
}

}  // namespace
}  // namespace nr
