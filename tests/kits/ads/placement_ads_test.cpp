// The second ad network simulator: placements become ready after initialisation, a show with
// options reports its result once on a later frame, and shown placements load again.
#include "kits/ads/placement_ads.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/world.h"
#include "engine/log/log.h"

namespace nr {
namespace {

// Steps a world around the second network's simulator and checks what its placements report over
// time. Becoming ready takes two waits in a row, initialisation and then the placements' loads,
// which is why ready_up runs twice load_frames. The result of a show comes through a callback on a
// later frame, and a show that fails or is not ready reports in the same way, with a failed
// result.
class PlacementAdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::set_stderr(false);
    ads = &PlacementAds::in(world);
  }
  // Initialisation, then the placements' loads.
  void ready_up() {
    ads->initialize("1234567", true);
    world.run_frames(2 * ads->settings().load_frames);
  }
  World world;
  PlacementAds* ads = nullptr;
};

TEST_F(PlacementAdsTest, PlacementsBecomeReadyAfterInitialisationAndOnlyWithAGameId) {
  EXPECT_FALSE(ads->is_ready());
  ads->initialize("", false);
  world.run_frames(20);
  EXPECT_FALSE(ads->is_ready()) << "no game id: never ready";
  // The earlier call without a game id must not block this one, which starts the network normally.
  ads->initialize("1234567", true);
  world.run_frames(ads->settings().load_frames);
  EXPECT_TRUE(ads->is_initialized());
  EXPECT_TRUE(ads->test_mode());
  EXPECT_FALSE(ads->is_ready()) << "placements load after initialisation";
  world.run_frames(ads->settings().load_frames);
  EXPECT_TRUE(ads->is_ready());
  EXPECT_TRUE(ads->is_ready("rewardedVideo"));
  EXPECT_FALSE(ads->is_ready("unknownPlacement"));
}

TEST_F(PlacementAdsTest, NoFillPlacementStaysUnreadyWhileOthersFill) {
  // An entry here overrides the general fill for this placement alone.
  ads->settings().placement_fill["rewardedVideo"] = AdFill::no_fill;
  ready_up();
  EXPECT_TRUE(ads->is_ready("video"));
  EXPECT_FALSE(ads->is_ready("rewardedVideo"));
  ads->settings().placement_fill.clear();
  // Removing the override is not enough by itself: the placement becomes ready only once its retry
  // has come round, after retry_frames.
  world.run_frames(ads->settings().retry_frames + 1);
  EXPECT_TRUE(ads->is_ready("rewardedVideo")) << "an unfilled placement tries again";
}

TEST_F(PlacementAdsTest, ShowWithOptionsReportsOnceOnALaterFrame) {
  struct Case {
    const char* name;
    bool ready;
    bool show_fails;
    ShowResult auto_result;
    bool close_early;
    ShowResult expect;
  };
  // An early close overrides the planned ending: the third row is set to finish but expects
  // skipped. The last row never initialises the network and must still get an answer.
  const Case cases[] = {
      {"watched to the end", true, false, ShowResult::finished, false, ShowResult::finished},
      {"closes itself half-way", true, false, ShowResult::skipped, false, ShowResult::skipped},
      {"closed by the player", true, false, ShowResult::finished, true, ShowResult::skipped},
      {"show fails", true, true, ShowResult::finished, false, ShowResult::failed},
      {"not ready", false, false, ShowResult::finished, false, ShowResult::failed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    PlacementAds& p = PlacementAds::in(w);
    p.settings().show_fails = c.show_fails;
    p.settings().auto_result = c.auto_result;
    if (c.ready) {
      p.initialize("1234567", false);
      w.run_frames(2 * p.settings().load_frames);
    }
    int calls = 0;
    // Stays empty if the callback never runs, so a missing report cannot pass for a real result.
    std::optional<ShowResult> got;
    p.show("rewardedVideo", {[&](ShowResult r) { ++calls, got = r; }});
    EXPECT_EQ(calls, 0) << "never inside show()";
    if (c.close_early) {
      w.run_seconds(1);
      EXPECT_TRUE(p.close_ad());
    }
    // Runs past the video's full length even when the ad was closed early or never opened, so that
    // a second report would show up in the count.
    w.run_seconds(p.settings().video_seconds + 1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got, c.expect);
    EXPECT_EQ(p.scheduler().top_full_screen(), nullptr);
  }
}

TEST_F(PlacementAdsTest, ShownPlacementIsNotReadyUntilItHasLoadedAgain) {
  ready_up();
  // Readiness drops as soon as show() returns, with no frame stepped in between.
  ads->show();
  EXPECT_FALSE(ads->is_ready());
  ASSERT_NE(ads->scheduler().top_full_screen(), nullptr);
  world.run_seconds(ads->settings().video_seconds + 0.6);
  EXPECT_EQ(ads->scheduler().top_full_screen(), nullptr);
  // Leaves time for a whole load even if it starts only when the ad closes.
  world.run_frames(ads->settings().load_frames + 1);
  EXPECT_TRUE(ads->is_ready());
}

}  // namespace
}  // namespace nr
