// The ads on screen: a full-screen "Test Ad" panel over every canvas with a close button that
// shows after a second and a rewarded video's countdown, a banner strip at its place, and nothing left once an ad has gone.
#include "kits/ads/ad_overlay_view.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "kits/ads/interstitial_ad.h"
#include "kits/ads/mobile_ads.h"
#include "kits/ads/placement_ads.h"

namespace nr {
namespace {

// Drives both ad simulators and the view that draws their overlays as UI widgets, all in one
// world. A test shows an ad through its network, steps a frame so that the view catches up, and
// looks the widgets up by network name and overlay id. Automatic closing is off for both networks,
// so a full-screen ad stays up until a test presses its close button or calls close_top. Widgets
// go away with their ad, so the checks after a close ask the view again by id and do not touch the
// old panel pointer.
class OverlayViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::set_stderr(false);
    ui = &UiSystem::of(world);
    mobile = &MobileAds::in(world);
    placement = &PlacementAds::in(world);
    mobile->settings().auto_close = placement->settings().auto_close = false;
    view = &AdOverlayView::ensure(world);
  }
  World world;
  UiSystem* ui = nullptr;
  MobileAds* mobile = nullptr;
  PlacementAds* placement = nullptr;
  AdOverlayView* view = nullptr;
};

TEST_F(OverlayViewTest, RewardedVideoPanelCountsDownAndItsCloseButtonEndsIt) {
  auto video = mobile->rewarded_video();
  int closed = 0, rewarded = 0;
  video->on_closed.subscribe([&] { ++closed; });
  video->on_rewarded.subscribe([&](const AdReward&) { ++rewarded; });
  // Loading takes a few frames, and three are enough with the default settings used here.
  video->load({}, "ca-app-pub-3940256099942544/5224354917");
  world.run_frames(3);
  video->show();
  world.step();
  // Read while the ad is up: after the close the scheduler has no top ad, and the id is what the
  // view needs to confirm that the widgets are gone.
  const uint64_t ad = mobile->scheduler().top_full_screen()->id;
  GameObject* panel = view->widgets_of("mobile_ads", ad);
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->active_in_hierarchy());
  Rect r = ui->screen_rect_of(*panel);
  EXPECT_EQ(r.width(), ui->screen_size().x);
  EXPECT_EQ(r.height(), ui->screen_size().y);
  EXPECT_EQ(panel->find_child("Title")->get_component<Text>()->text(), "Test Ad");
  EXPECT_EQ(panel->find_child("Countdown")->get_component<Text>()->text(), "Reward in 5");
  // The countdown starts at 5, so 5.1 seconds carries it just past its end. With automatic closing
  // off the panel stays, and its text can change to the earned message.
  world.run_seconds(5.1);
  EXPECT_EQ(panel->find_child("Countdown")->get_component<Text>()->text(), "Reward earned");

  // A tap in the middle of the screen lands on the ad, not on the game.
  EXPECT_EQ(ui->click({640, 360}), nullptr);
  EXPECT_TRUE(ui->press(*panel->find_child("Close")->get_component<Button>()));
  // Leaves frames for the close event to be delivered and for the view to remove the widgets.
  world.run_frames(2);
  EXPECT_EQ(closed, 1);
  // The reward was earned when the countdown ended, and closing afterwards must not give it a
  // second time.
  EXPECT_EQ(rewarded, 1);
  EXPECT_EQ(mobile->scheduler().top_full_screen(), nullptr);
  EXPECT_EQ(view->widgets_of("mobile_ads", ad), nullptr);
  EXPECT_EQ(view->object().child_count(), 0u) << "its widgets are gone";
}

// An interstitial of either network: no reward countdown, a close button that shows after a
// second, and a tap on it that ends the ad.
TEST_F(OverlayViewTest, InterstitialsOfBothNetworksCanBeClosedAfterASecondAndPromiseNoReward) {
  // Both rounds share one world, so the first network's ad must be fully gone before the second
  // round starts, which the last two checks of the loop confirm.
  for (const char* network : {"mobile_ads", "placement_ads"}) {
    SCOPED_TRACE(network);
    const bool first = std::string(network) == "mobile_ads";
    AdScheduler& scheduler = first ? mobile->scheduler() : placement->scheduler();
    // Stays empty in the placement round, where the show goes through the network itself and not
    // through an ad object.
    std::shared_ptr<InterstitialAd> ad;
    if (first) {
      ad = mobile->create_interstitial("ca-app-pub-3940256099942544/1033173712");
      ad->load({});
      world.run_frames(4);
      ad->show();
    } else {
      placement->initialize("1234567", false);
      // Twice the wait of the other branch, because placements start loading only after
      // initialisation has finished.
      world.run_frames(8);
      ASSERT_TRUE(placement->is_ready("video"));
      placement->show();
    }
    world.step();
    ASSERT_NE(scheduler.top_full_screen(), nullptr);
    const uint64_t id = scheduler.top_full_screen()->id;
    EXPECT_EQ(scheduler.top_full_screen()->kind, AdOverlayKind::interstitial);
    GameObject* panel = view->widgets_of(network, id);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->find_child("Countdown"), nullptr) << "nothing to earn";
    GameObject* close = panel->find_child("Close");
    ASSERT_NE(close, nullptr);
    EXPECT_FALSE(close->active_self()) << "not closable at once";
    // The two waits stand on either side of the one-second mark: after 0.5 the button is still
    // hidden, and after 0.5 + 0.6 = 1.1 it is active.
    world.run_seconds(0.5);
    EXPECT_FALSE(close->active_self());
    world.run_seconds(0.6);
    ASSERT_TRUE(close->active_self()) << "closable after a second";
    EXPECT_EQ(close->find_child("X")->get_component<Text>()->text(), "\u00d7");
    // Lays the interface out by hand, so that the button, which has only just become active, has a
    // current rectangle to take the click point from.
    ui->layout();
    const Rect r = ui->screen_rect_of(*close);
    // Clicks the middle of the button by position, so the test also fails if something lies over
    // it. A non-null answer means that a widget took the click.
    EXPECT_NE(ui->click({(r.x_min + r.x_max) / 2, (r.y_min + r.y_max) / 2}), nullptr);
    world.run_frames(2);
    EXPECT_EQ(scheduler.top_full_screen(), nullptr);
    EXPECT_EQ(view->widgets_of(network, id), nullptr);
  }
}

TEST_F(OverlayViewTest, BannerStripSitsAtItsPlaceAndFollowsHideAndShow) {
  auto banner = mobile->create_banner("ca-app-pub-3940256099942544/6300978111", AdSize::medium_rectangle,
                                      AdPosition::top_right);
  banner->load({});
  world.run_frames(4);
  // The banner is the only ad in this world, so it is the first overlay in the list.
  GameObject* strip = view->widgets_of("mobile_ads", mobile->scheduler().overlays()[0]->id);
  ASSERT_NE(strip, nullptr);
  // On a screen 1280 wide, a strip 300 wide at the right edge starts at 1280 - 300 = 980. The y
  // axis starts at the top, so a top position gives 0.
  const Rect r = ui->screen_rect_of(*strip);
  EXPECT_NEAR(r.x_min, 980, 0.01);
  EXPECT_NEAR(r.y_min, 0, 0.01);
  EXPECT_NEAR(r.width(), 300, 0.01);
  EXPECT_NEAR(r.height(), 250, 0.01);
  banner->hide();
  // The view follows the banner's visibility in a step, so a frame must pass before the check. The
  // same widget is switched off and on again, and the pointer taken above stays valid.
  world.step();
  EXPECT_FALSE(strip->active_self());
  banner->show();
  world.step();
  EXPECT_TRUE(strip->active_self());
}

TEST_F(OverlayViewTest, CloseTopClosesTheAdOpenedLast) {
  placement->initialize("1234567", false);
  auto ad = mobile->create_interstitial("ca-app-pub-3940256099942544/1033173712");
  ad->load({});
  // One wait serves both networks: it covers the interstitial's load as well as the placement's
  // initialisation and load.
  world.run_frames(8);
  ad->show();
  world.step();
  // Shown a frame after the interstitial, so this ad is the newer one. Each network has a
  // scheduler of its own, and close_top has to choose between the two by opening order.
  placement->show();
  world.step();
  EXPECT_TRUE(AdOverlayView::close_top(world));
  EXPECT_EQ(placement->scheduler().top_full_screen(), nullptr);
  EXPECT_NE(mobile->scheduler().top_full_screen(), nullptr);
  EXPECT_TRUE(AdOverlayView::close_top(world));
  // Both ads are closed by now, and the false result tells a caller that there was nothing left to
  // close.
  EXPECT_FALSE(AdOverlayView::close_top(world));
}

}  // namespace
}  // namespace nr
