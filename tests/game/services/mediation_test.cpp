// Ad breaks over the two networks: which network shows, the "SHOW AD XXX" lines, the requests
// that follow, and the rewarded video's extra time.
#include <gtest/gtest.h>

#include "hub_fixture.h"

namespace nr::test {
namespace {

using game::CorvaneMonetization;

// Runs ad breaks through the hub with both simulated networks in one world, and judges the outcome
// from the simulators' call lists, the captured log and the static extra-time counter. Each table
// row sets fill and failure before load_hub, because the first requests go out in the frame that
// load_hub runs, and settle lets those loads finish. The parameterized tests take their counts and
// clear the log after settling, so that they measure only what the break causes. The single tests
// at the end check the order of the rewarded video's events and the message of a failed load.
struct InterstitialCase {
  const char* name;
  bool is_ads;
  bool second_ready;
  bool first_loaded;
  bool first_show_fails;
  const char* shown;  // "second", "first" or "none"
  // Depends on how far the first network's path gets: two lines when its ad shows, one when the
  // show fails, none when no ad was loaded.
  int show_ad_lines;
  int new_requests;   // interstitials asked for by the break itself
};

class InterstitialMediation : public HubTest, public ::testing::WithParamInterface<InterstitialCase> {};

// A ready second network wins and leaves the first network's ad and request count untouched.
// Otherwise the break falls to the first network, and one new interstitial is asked for whether
// its ad showed, failed to show or was not there.
TEST_P(InterstitialMediation, ShowsFromTheRightNetworkAndKeepsOneRequested) {
  const InterstitialCase& c = GetParam();
  MobileAdsSettings first;
  first.interstitial = c.first_loaded ? AdFill::fill : AdFill::no_fill;
  first.show_fails = c.first_show_fails;
  PlacementAdsSettings second;
  second.fill = c.second_ready ? AdFill::fill : AdFill::no_fill;
  load_hub(first, second);
  settle();
  // Switched off only after settling, so in the AdsOff row both networks are ready and the flag
  // alone can stop the show.
  hub().is_ads = c.is_ads;
  // Guards the row's premise: if a network were in another state than the row names, the checks
  // below could pass for the wrong reason.
  ASSERT_EQ(placement->is_ready(), c.second_ready);
  ASSERT_EQ(hub().isAdmobInterstitialLoaded(), c.first_loaded);
  const int requests_before = count_prefix(mobile->calls(), "create_interstitial");
  logs.clear();

  hub().ShowInterstitialMediation();

  EXPECT_EQ(count_prefix(placement->calls(), "show video"), std::string(c.shown) == "second" ? 1 : 0);
  // The full name ties the show to the first interstitial created, not to the one the break asks
  // for afterwards. When the show fails the expected count is 0, so a failed show must not be
  // listed as made.
  EXPECT_EQ(std::count(mobile->calls().begin(), mobile->calls().end(), "interstitial#1.show"),
            std::string(c.shown) == "first" ? 1 : 0);
  EXPECT_EQ(mobile->scheduler().top_full_screen() != nullptr, std::string(c.shown) == "first");
  EXPECT_EQ(logs.count("SHOW AD XXX"), c.show_ad_lines);
  EXPECT_EQ(count_prefix(mobile->calls(), "create_interstitial") - requests_before, c.new_requests);
  if (std::string(c.shown) == "second" && c.first_loaded) {
    EXPECT_TRUE(hub().isAdmobInterstitialLoaded()) << "the first network's ad stays for the next break";
  }
  if (std::string(c.shown) == "first") {
    // The ad closes itself after interstitial_seconds, and the extra half second leaves frames for
    // the close to reach the hub. The total of 2 is the break's own request plus the one made on
    // closing, both counted from requests_before.
    world.run_seconds(mobile->settings().interstitial_seconds + 0.5);
    EXPECT_EQ(count_prefix(mobile->calls(), "create_interstitial") - requests_before, 2)
        << "closing the ad asks for another";
  }
}

// The row name becomes the end of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Table, InterstitialMediation,
    ::testing::Values(InterstitialCase{"AdsOff", false, true, true, false, "none", 0, 0},
                      InterstitialCase{"BothReady", true, true, true, false, "second", 0, 0},
                      InterstitialCase{"OnlySecond", true, true, false, false, "second", 0, 0},
                      InterstitialCase{"OnlyFirst", true, false, true, false, "first", 2, 1},
                      InterstitialCase{"Neither", true, false, false, false, "none", 0, 1},
                      InterstitialCase{"FirstShowFails", true, false, true, true, "none", 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

struct RewardedCase {
  const char* name;
  bool is_ads;
  bool second_ready;
  bool second_show_fails;
  // Used as auto_result, the ending when nobody closes the ad. It has no effect if the show itself
  // fails: SecondShowFails sets finished here and still expects the failure line.
  ShowResult second_ending;
  bool first_loaded;
  bool first_watched;
  bool level_running;
  int extra_time;
  const char* line;  // a log line the outcome writes ("" for none)
};

class RewardedMediation : public HubTest, public ::testing::WithParamInterface<RewardedCase> {};

// The counter is compared for equality after ten seconds, so a late second grant fails a row just
// as a missing one does. It is static and outlives the world, which is why the fixture's SetUp
// zeroes it before each row.
TEST_P(RewardedMediation, FinishedVideoGivesExtraTimeExactlyOnce) {
  const RewardedCase& c = GetParam();
  MobileAdsSettings first;
  first.rewarded = c.first_loaded ? AdFill::fill : AdFill::no_fill;
  first.video_watched = c.first_watched;
  PlacementAdsSettings second;
  second.fill = c.second_ready ? AdFill::fill : AdFill::no_fill;
  second.show_fails = c.second_show_fails;
  second.auto_result = c.second_ending;
  load_hub(first, second);
  settle();
  hub().is_ads = c.is_ads;
  // With the level inactive a finished video still logs its success but has nobody to give the
  // extra time to, so the count stays 0.
  if (!c.level_running) world.find("Level")->set_active(false);
  const int loads_before = count_prefix(mobile->calls(), "rewarded.load");
  logs.clear();

  world.set_time_scale(0);  // the time-up offer pauses the level; ads run on unscaled time
  hub().ShowRewardedVideoMediation();
  world.run_seconds(10);

  EXPECT_EQ(GeneralController::extra_time_calls(), c.extra_time);
  if (*c.line) {
    EXPECT_TRUE(logs.contains(c.line)) << logs.joined();
  }
  if (!c.is_ads) {
    EXPECT_EQ(count_prefix(placement->calls(), "show"), 0);
    EXPECT_EQ(count_prefix(mobile->calls(), "rewarded.load"), loads_before) << "no request either";
  }
  // A lower bound, because the number depends on the ending: a video watched to its end leads to
  // two requests, as the single test below counts exactly.
  if (c.is_ads && !c.second_ready) {
    EXPECT_GE(count_prefix(mobile->calls(), "rewarded.load") - loads_before, 1) << "a new video is asked for";
  }
}

// SecondShowFails keeps a watchable video loaded in the first network and still expects no extra
// time, so a failed show must not fall through to the other network. The Neither row expects the
// SHOW AD XXX line although nothing shows, unlike the interstitial break, which writes none in
// that case.
INSTANTIATE_TEST_SUITE_P(
    Table, RewardedMediation,
    ::testing::Values(
        RewardedCase{"AdsOff", false, true, false, ShowResult::finished, true, true, true, 0, ""},
        RewardedCase{"SecondFinished", true, true, false, ShowResult::finished, true, true, true, 1,
                     "The ad was successfully shown."},
        RewardedCase{"SecondSkipped", true, true, false, ShowResult::skipped, true, true, true, 0,
                     "The ad was skipped before reaching the end."},
        RewardedCase{"SecondShowFails", true, true, true, ShowResult::finished, true, true, true, 0,
                     "The ad failed to be shown."},
        RewardedCase{"FirstWatched", true, false, false, ShowResult::finished, true, true, true, 1,
                     "HandleRewardBasedVideoRewarded event received for 1 coins"},
        RewardedCase{"FirstSkipped", true, false, false, ShowResult::finished, true, false, true, 0,
                     "HandleRewardBasedVideoClosed event received"},
        RewardedCase{"Neither", true, false, false, ShowResult::finished, false, true, true, 0, "SHOW AD XXX"},
        RewardedCase{"FinishedInAMenu", true, true, false, ShowResult::finished, true, true, false, 0,
                     "The ad was successfully shown."}),
    [](const auto& info) { return std::string(info.param.name); });

// Without fill in the second network the break takes the first network's path. The Loaded line
// stands between Started and Rewarded because it belongs to the next video, which finishes loading
// while this one plays.
TEST_F(HubTest, FirstNetworkVideoLogsEveryEventInOrderAndAsksForTheNextVideoAfterTheReward) {
  PlacementAdsSettings second;
  second.fill = AdFill::no_fill;
  load_hub({}, second);
  settle();
  const int loads_before = count_prefix(mobile->calls(), "rewarded.load");
  logs.clear();
  hub().ShowRewardedVideoMediation();
  world.run_seconds(10);
  std::vector<std::string> lines;
  // Keeps only the video handlers' lines, so other log output cannot disturb the comparison of
  // their order.
  for (const auto& l : logs.lines())
    if (l.text.rfind("HandleRewardBasedVideo", 0) == 0) lines.push_back(l.text);
  EXPECT_EQ(lines, (std::vector<std::string>{"HandleRewardBasedVideoOpened event received",
                                             "HandleRewardBasedVideoStarted event received",
                                             "HandleRewardBasedVideoLoaded event received",
                                             "HandleRewardBasedVideoRewarded event received for 1 coins",
                                             "HandleRewardBasedVideoClosed event received"}));
  // One request right after the show, one after the reward (ignored: the first is loaded by then).
  EXPECT_EQ(count_prefix(mobile->calls(), "rewarded.load") - loads_before, 2);
  EXPECT_EQ(GeneralController::extra_time_calls(), 1);
}

// The log is not cleared here, since the failure comes from the request made at start-up.
TEST_F(HubTest, RewardedLoadFailureIsLoggedWithItsMessage) {
  MobileAdsSettings first;
  first.rewarded = AdFill::load_error;
  load_hub(first);
  settle();
  EXPECT_TRUE(logs.contains("HandleRewardBasedVideoFailedToLoad event received with message: Network error."));
}

}  // namespace
}  // namespace nr::test
