// The first ad network simulator: loads take frames and report on a later frame, readiness is
// immediate, shown ads are overlays that close themselves, and fill or failure follow the
// settings.
#include "kits/ads/mobile_ads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/log/log.h"

namespace nr {
namespace {

// Exercises the first network's simulator directly, without the view or the hub. Ad objects are
// created by the network and loaded, the world is stepped to move time on, and subscribers append
// event names to a list whose order is then compared. The scheduler's overlays tell what would be
// on screen. Ad handles and the network have separate lifetimes, and some tests drop one while the
// other goes on.
constexpr char kUnit[] = "ca-app-pub-3940256099942544/1033173712";

class MobileAdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::set_stderr(false);
    ads = &MobileAds::in(world);
  }
  World world;
  MobileAds* ads = nullptr;
  std::vector<std::string> seen;  // events as the handlers saw them
};

TEST_F(MobileAdsTest, InterstitialLoadsOverFramesShowsAnOverlayAndReportsItsCloseAfterTheHandleIsDropped) {
  auto ad = ads->create_interstitial(kUnit);
  ad->on_loaded.subscribe([&] { seen.push_back("loaded"); });
  ad->on_opening.subscribe([&] { seen.push_back("opening"); });
  ad->on_closed.subscribe([&] { seen.push_back("closed"); });
  ad->load({});
  EXPECT_TRUE(seen.empty()) << "no event inside the call that caused it";
  // Stops one frame short of the load time, and the single step after it completes the load, which
  // pins the delay exactly. With load_frames at 3, two steps leave the ad unloaded and the third
  // loads it.
  for (int i = 0; i < ads->settings().load_frames - 1; ++i) world.step();
  EXPECT_FALSE(ad->is_loaded());
  world.step();
  EXPECT_TRUE(ad->is_loaded());
  EXPECT_EQ(seen, std::vector<std::string>{"loaded"});

  ad->show();
  EXPECT_FALSE(ad->is_loaded()) << "an interstitial is shown once";
  // The overlay exists as soon as show() returns, while the opening event is seen only after the
  // next step.
  ASSERT_NE(ads->scheduler().top_full_screen(), nullptr);
  EXPECT_EQ(ads->scheduler().top_full_screen()->rect, (AdRect{0, 0, 1280, 720}));
  ad.reset();  // the game asks for a new one while this one is up
  world.step();
  EXPECT_EQ(seen, (std::vector<std::string>{"loaded", "opening"}));
  world.run_seconds(ads->settings().interstitial_seconds + 0.1);
  EXPECT_EQ(ads->scheduler().top_full_screen(), nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{"loaded", "opening", "closed"}));
}

TEST(MobileAdsFill, EachKindLoadsOrFailsAsTheSettingsSay) {
  log::set_stderr(false);
  struct Case {
    AdFill fill;
    const char* unit;
    const char* outcome;
  };
  const Case cases[] = {
      {AdFill::fill, kUnit, "loaded"},
      {AdFill::no_fill, kUnit, "No fill."},
      {AdFill::load_error, kUnit, "Network error."},
      {AdFill::fill, "", "Invalid request: the ad unit id is empty."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(to_string(c.fill)) + " unit \"" + c.unit + "\"");
    // A fresh world for each case keeps the settings, overlays and pending events of one case out
    // of the next.
    World world;
    MobileAds& ads = MobileAds::in(world);
    ads.settings().interstitial = ads.settings().rewarded = ads.settings().banner = c.fill;
    std::vector<std::string> got;
    // Builds a failure handler for one kind of ad. The kind is captured by value, because the
    // parameter is gone by the time the event fires, while the list is shared by reference.
    auto failed = [&got](const char* kind) {
      return [&got, kind](const std::string& msg) { got.push_back(std::string(kind) + ": " + msg); };
    };
    auto inter = ads.create_interstitial(c.unit);
    inter->on_loaded.subscribe([&] { got.push_back("interstitial: loaded"); });
    inter->on_failed_to_load.subscribe(failed("interstitial"));
    auto banner = ads.create_banner(c.unit, AdSize::smart_banner, AdPosition::bottom);
    banner->on_loaded.subscribe([&] { got.push_back("banner: loaded"); });
    banner->on_failed_to_load.subscribe(failed("banner"));
    auto video = ads.rewarded_video();
    video->on_loaded.subscribe([&] { got.push_back("rewarded: loaded"); });
    video->on_failed_to_load.subscribe(failed("rewarded"));
    inter->load({});
    banner->load({});
    video->load({}, c.unit);
    world.run_frames(ads.settings().load_frames);
    // The three loads take equally many frames, so their results arrive in the order of the load
    // calls: interstitial, banner, rewarded.
    std::vector<std::string> expect;
    for (const char* kind : {"interstitial", "banner", "rewarded"}) expect.push_back(std::string(kind) + ": " + c.outcome);
    EXPECT_EQ(got, expect);
    const bool filled = std::string(c.outcome) == "loaded";
    EXPECT_EQ(inter->is_loaded(), filled);
    EXPECT_EQ(video->is_loaded(), filled);
    EXPECT_EQ(banner->visible(), filled) << "a loaded banner shows itself";
  }
}

TEST_F(MobileAdsTest, ShowRaisesTheSdkFailureWhenSetAndDoesNothingWhenNotLoaded) {
  auto ad = ads->create_interstitial(kUnit);
  // Showing an ad that was never loaded returns quietly, without an exception and without an
  // overlay.
  ad->show();
  EXPECT_EQ(ads->scheduler().top_full_screen(), nullptr);
  ad->load({});
  world.run_frames(ads->settings().load_frames);
  // Set only after the load has finished, so the exception can come from the show alone.
  ads->settings().show_fails = true;
  EXPECT_THROW(ad->show(), AdSdkError);
  EXPECT_EQ(ads->scheduler().top_full_screen(), nullptr);
}

TEST_F(MobileAdsTest, RewardedVideoEarnsItsRewardAtTheEndOfTheCountdownAndAnEarlyCloseSkipsIt) {
  auto video = ads->rewarded_video();
  EXPECT_EQ(video, ads->rewarded_video()) << "one object for the life of the network";
  // Picks the event that belongs to each name. The handler copies the name's pointer, since the
  // loop variable no longer exists when the event fires.
  for (const char* e : {"loaded", "opening", "started", "closed"})
    (e == std::string("loaded")    ? video->on_loaded
     : e == std::string("opening") ? video->on_opening
     : e == std::string("started") ? video->on_started
                                   : video->on_closed)
        .subscribe([this, e] { seen.push_back(e); });
  video->on_rewarded.subscribe([this](const AdReward& r) { seen.push_back("rewarded " + r.type); });

  video->load({}, kUnit);
  video->load({}, kUnit);
  world.run_frames(3);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "loaded"), 1) << "a second load while loading is ignored";
  video->show();
  video->load({}, kUnit);  // the next video loads while this one plays
  world.run_seconds(ads->settings().video_seconds + 1);
  // The second "loaded" is the next video's: its load takes a few frames and ends long before the
  // countdown of the playing one, so it comes ahead of the reward.
  EXPECT_EQ(seen, (std::vector<std::string>{"loaded", "opening", "started", "loaded", "rewarded coins", "closed"}));

  seen.clear();
  // No new load is needed, because the video loaded during the first playback is still waiting.
  video->show();
  // One second is well short of the countdown, so the close comes before the reward is earned.
  world.run_seconds(1);
  EXPECT_TRUE(ads->close_ad());
  world.step();
  EXPECT_EQ(seen, (std::vector<std::string>{"opening", "started", "closed"})) << "closed early: no reward";
}

TEST_F(MobileAdsTest, BannerSitsAtItsPositionUntilDestroyedEvenWithoutItsHandle) {
  struct Case {
    AdSize size;
    AdPosition position;
    AdRect rect;
  };
  // Expected places on a 1280 by 720 screen with y counted from the top. A smart banner spans the
  // full width and is 50 high, so at the bottom it starts at 720 - 50 = 670. The 300 by 250
  // rectangle starts at 1280 - 300 = 980 on the right and 720 - 250 = 470 at the bottom, and is
  // centred at (1280 - 300) / 2 = 490 and (720 - 250) / 2 = 235.
  const Case cases[] = {
      {AdSize::smart_banner, AdPosition::top, {0, 0, 1280, 50}},
      {AdSize::smart_banner, AdPosition::bottom, {0, 670, 1280, 50}},
      {AdSize::medium_rectangle, AdPosition::top_left, {0, 0, 300, 250}},
      {AdSize::medium_rectangle, AdPosition::top_right, {980, 0, 300, 250}},
      {AdSize::medium_rectangle, AdPosition::bottom_left, {0, 470, 300, 250}},
      {AdSize::medium_rectangle, AdPosition::bottom_right, {980, 470, 300, 250}},
      {AdSize::medium_rectangle, AdPosition::center, {490, 235, 300, 250}},
  };
  for (const Case& c : cases) EXPECT_EQ(place_ad(c.size, c.position, 1280, 720), c.rect) << to_string(c.position);

  auto banner = ads->create_banner(kUnit, AdSize::medium_rectangle, AdPosition::top_right);
  banner->load({});
  // Watches the view without owning it. After the reset below, only the network keeps it alive.
  std::weak_ptr<BannerView> weak = banner;
  banner.reset();
  world.run_frames(3);
  ASSERT_EQ(ads->scheduler().overlays().size(), 1u) << "the dropped view still loads and shows";
  const AdOverlay& o = *ads->scheduler().overlays()[0];
  EXPECT_EQ(o.rect, (AdRect{980, 0, 300, 250}));
  EXPECT_TRUE(o.visible);
  weak.lock()->hide();
  EXPECT_FALSE(ads->scheduler().overlays()[0]->visible);
  weak.lock()->show();
  EXPECT_TRUE(ads->scheduler().overlays()[0]->visible);
  // The temporary from lock() lasts until the end of this statement. Once the network has let go
  // as well, no owner is left and the weak pointer expires.
  weak.lock()->destroy();
  EXPECT_TRUE(ads->scheduler().overlays().empty());
  EXPECT_TRUE(weak.expired()) << "a destroyed view is released by the network";
}

TEST_F(MobileAdsTest, ObjectsOutlivingTheirNetworkRaiseTheSdkFailure) {
  std::shared_ptr<InterstitialAd> ad;
  {
    // The network ends with its world at the close of this block, while the ad handle declared
    // outside lives on.
    World other;
    ad = MobileAds::in(other).create_interstitial(kUnit);
  }
  // An action on such a handle throws, but the plain query only answers false.
  EXPECT_THROW(ad->load({}), AdSdkError);
  EXPECT_FALSE(ad->is_loaded());
}

}  // namespace
}  // namespace nr
