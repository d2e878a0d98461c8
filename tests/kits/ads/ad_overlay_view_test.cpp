// The ads on screen: a full-screen "Test Ad" panel over every canvas with a working close
// button and a countdown, a banner strip at its place, and nothing left once an ad has gone.
#include "kits/ads/ad_overlay_view.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "kits/ads/mobile_ads.h"
#include "kits/ads/placement_ads.h"

namespace nr {
namespace {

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
  video->load({}, "ca-app-pub-3940256099942544/5224354917");
  world.run_frames(3);
  video->show();
  world.step();
  const uint64_t ad = mobile->scheduler().top_full_screen()->id;
  GameObject* panel = view->widgets_of("mobile_ads", ad);
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->active_in_hierarchy());
  Rect r = ui->screen_rect_of(*panel);
  EXPECT_EQ(r.width(), ui->screen_size().x);
  EXPECT_EQ(r.height(), ui->screen_size().y);
  EXPECT_EQ(panel->find_child("Title")->get_component<Text>()->text(), "Test Ad");
  EXPECT_EQ(panel->find_child("Countdown")->get_component<Text>()->text(), "Reward in 5");
  world.run_seconds(5.1);
  EXPECT_EQ(panel->find_child("Countdown")->get_component<Text>()->text(), "Reward earned");

  // A tap in the middle of the screen lands on the ad, not on the game.
  EXPECT_EQ(ui->click({640, 360}), nullptr);
  EXPECT_TRUE(ui->press(*panel->find_child("Close")->get_component<Button>()));
  world.run_frames(2);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(rewarded, 1);
  EXPECT_EQ(mobile->scheduler().top_full_screen(), nullptr);
  EXPECT_EQ(view->widgets_of("mobile_ads", ad), nullptr);
  EXPECT_EQ(view->object().child_count(), 0u) << "its widgets are gone";
}

TEST_F(OverlayViewTest, BannerStripSitsAtItsPlaceAndFollowsHideAndShow) {
  auto banner = mobile->create_banner("ca-app-pub-3940256099942544/6300978111", AdSize::medium_rectangle,
                                      AdPosition::top_right);
  banner->load({});
  world.run_frames(4);
  GameObject* strip = view->widgets_of("mobile_ads", mobile->scheduler().overlays()[0]->id);
  ASSERT_NE(strip, nullptr);
  const Rect r = ui->screen_rect_of(*strip);
  EXPECT_NEAR(r.x_min, 980, 0.01);
  EXPECT_NEAR(r.y_min, 0, 0.01);
  EXPECT_NEAR(r.width(), 300, 0.01);
  EXPECT_NEAR(r.height(), 250, 0.01);
  banner->hide();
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
  world.run_frames(8);
  ad->show();
  world.step();
  placement->show();
  world.step();
  EXPECT_TRUE(AdOverlayView::close_top(world));
  EXPECT_EQ(placement->scheduler().top_full_screen(), nullptr);
  EXPECT_NE(mobile->scheduler().top_full_screen(), nullptr);
  EXPECT_TRUE(AdOverlayView::close_top(world));
  EXPECT_FALSE(AdOverlayView::close_top(world));
}

}  // namespace
}  // namespace nr
