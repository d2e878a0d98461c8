// Banners at their positions, the large banner's load states, the hub's singleton rule, and
// the store links and share sheet through the platform's Android-bridge recorder.
#include <gtest/gtest.h>

#include "engine/scene/scene_loader.h"
#include "hub_fixture.h"

namespace nr::test {
namespace {

using game::CorvaneMonetization;
using Pos = CorvaneMonetization::BannerAdPos;

// The checks sit on both sides of settle(). The requests and the loading panel must already be
// there when load_hub() returns, while the loaded flag and its log line are checked only once
// settle() has let the load finish. Checking front() of each call log also pins the order: nothing
// may reach either network before its initialize.
TEST_F(HubTest, StartUpInitialisesBothNetworksAsksForAdsAndShowsTheBannerAndLoadingPanel) {
  load_hub();
  EXPECT_EQ(mobile->calls().front(), "initialize ca-app-pub-3940256099942544~3347511713");
  EXPECT_EQ(placement->calls().front(), "initialize 1234567 test_mode=true");
  EXPECT_EQ(count_prefix(mobile->calls(), "create_interstitial"), 1);
  EXPECT_EQ(count_prefix(mobile->calls(), "rewarded.load ca-app-pub-3940256099942544/5224354917"), 1);
  EXPECT_EQ(CustomLoading::panels(), std::vector<float>{4});
  EXPECT_TRUE(logs.contains("#qv In Load Ads : "));
  settle();
  EXPECT_TRUE(hub().isAdMobBannerLoaded);
  EXPECT_TRUE(logs.contains("HandleAdLoaded event received"));
}

// Uses a plain TEST because every case needs its own World, built from a scene text edited before
// loading. A new world also brings a new MobileAds, which is why each pass can expect the name
// banner#1 and exactly one overlay.
TEST(BannerPositions, EachPositionMapsAndAnUnknownValueKeepsThePreviousOne) {
  log::set_stderr(false);
  struct Case {
    int value;
    AdPosition position;
  };
  const Case cases[] = {{0, AdPosition::bottom},       {1, AdPosition::bottom_left}, {2, AdPosition::bottom_right},
                        {3, AdPosition::center},       {4, AdPosition::top},         {5, AdPosition::top_left},
                        {6, AdPosition::top_right},    {9, AdPosition::top}};  // 9: the initial top centre stays
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    World world;
    world.add_service(std::make_unique<Platform>());
    std::string scene = read_file(std::string(NR_TEST_DATA_DIR) + "/ad_hub.json");
    const std::string from = "\"BannerAdPosition\": \"Bottom\"";
    // The quoted name is swapped for a bare number, so that 9, which no entry of the table's other
    // rows uses, can be fed in too. The scene must contain the text exactly as written in from:
    // otherwise find() gives npos and replace() throws std::out_of_range.
    scene.replace(scene.find(from), from.size(), "\"BannerAdPosition\": " + std::to_string(c.value));
    auto r = SceneLoader(world).load_text(scene, "ad_hub.json");
    ASSERT_TRUE(r.ok());
    world.adopt(std::move(r.roots));
    world.run_frames(5);
    CorvaneMonetization& hub = *CorvaneMonetization::instance;
    EXPECT_EQ(hub.BannerAdPOSITIONS, c.position);
    MobileAds& ads = *world.service<MobileAds>();
    const std::string created = std::string("create_banner banner#1 ca-app-pub-3940256099942544/6300978111 smart_banner ") +
                                to_string(c.position);
    EXPECT_NE(std::find(ads.calls().begin(), ads.calls().end(), created), ads.calls().end());
    ASSERT_EQ(ads.scheduler().overlays().size(), 1u);
    // The expected rectangle comes from place_ad() for a 1280 by 720 screen, so this compares the
    // overlay with the shared placement rule and not with fixed coordinates.
    EXPECT_EQ(ads.scheduler().overlays()[0]->rect, place_ad(AdSize::smart_banner, c.position, 1280, 720));
  }
}

TEST_F(HubTest, BannerPositionByNameAndHidingTheBannerDestroysItsView) {
  // The callback changes the field before the hub's start-up reads it; the banner is then created
  // at the top right without any later move.
  load_hub({}, {}, [](CorvaneMonetization& m, game::ConfigurationHandler&) { m.BannerAdPosition = Pos::TopRight; });
  settle();
  EXPECT_EQ(hub().BannerAdPOSITIONS, AdPosition::top_right);
  hub().HideAdmobBannerAd();
  EXPECT_TRUE(mobile->scheduler().overlays().empty());
  // A set handle does not mean a live banner. The second hide below therefore reaches a view that
  // is already destroyed, and must raise no error.
  EXPECT_TRUE(hub().bannerAd) << "the handle stays set";
  hub().HideAdmobBannerAd();  // again, on a destroyed view: nothing breaks
  EXPECT_EQ(world.error_count(), 0u);
}

TEST_F(HubTest, LargeBannerStartsOverWhileLoadingReshowsWhenLoadedAndReloadsAfterAFailure) {
  load_hub();
  settle();
  // Counts every create_banner call, the small banner's included, so the checks below use the
  // difference from before and not the total.
  auto creates = [&] { return count_prefix(mobile->calls(), "create_banner"); };
  const int before = creates();

  hub().showAdmobLargeBannerAd();
  auto first_view = hub().largeBannerAd;
  // With the loaded flag still false, a second show does not wait for the pending view: it
  // destroys that one and creates another, which makes two creations.
  hub().showAdmobLargeBannerAd();  // before the first load completes
  EXPECT_TRUE(first_view->destroyed());
  EXPECT_NE(hub().largeBannerAd, first_view);
  EXPECT_EQ(creates() - before, 2);
  EXPECT_FALSE(hub().isLargeBannerAdLoaded) << "loading";
  settle();
  EXPECT_TRUE(hub().isLargeBannerAdLoaded);
  EXPECT_EQ(hub().largeBannerAd->rect(), (AdRect{0, 0, 300, 250})) << "a medium rectangle at the top left";
  EXPECT_TRUE(hub().largeBannerAd->visible());

  hub().hideAdmobLargeBannerAd();
  EXPECT_FALSE(hub().largeBannerAd->visible());
  EXPECT_TRUE(hub().isLargeBannerAdLoaded) << "hiding keeps the loaded flag";
  // The flag is still true here, so show takes the reuse path and the creation count stays at 2.
  hub().showAdmobLargeBannerAd();
  EXPECT_TRUE(hub().largeBannerAd->visible()) << "the same view comes back";
  EXPECT_EQ(creates() - before, 2);

  // A failed load clears the flag, so the next show loads a new view.
  mobile->settings().banner = AdFill::no_fill;
  // The flag is cleared by hand because a loaded view would simply be shown again and no request
  // would meet the no_fill setting. The failing show is creation 3, and the one after fill is
  // restored is creation 4.
  hub().isLargeBannerAdLoaded = false;
  hub().showAdmobLargeBannerAd();
  settle();
  EXPECT_FALSE(hub().isLargeBannerAdLoaded);
  mobile->settings().banner = AdFill::fill;
  hub().showAdmobLargeBannerAd();
  EXPECT_EQ(creates() - before, 4);
  settle();
  EXPECT_TRUE(hub().isLargeBannerAdLoaded);
}

TEST_F(HubTest, PanelShowsTheLargeBannerWhileItIsVisible) {
  load_hub();
  settle();
  // Start-up messages are dropped, so the enable and disable lines found below can only come from
  // switching the panel.
  logs.clear();
  GameObject* panel = world.find_path("Panel", true);
  panel->set_active(true);
  EXPECT_TRUE(logs.contains("#qv On Enable"));
  ASSERT_TRUE(hub().largeBannerAd);
  settle();
  EXPECT_TRUE(hub().largeBannerAd->visible());
  panel->set_active(false);
  EXPECT_TRUE(logs.contains("#qv On Disable"));
  EXPECT_FALSE(hub().largeBannerAd->visible());
}

TEST_F(HubTest, TheFirstHubStaysForTheRunAndALaterOneRemovesItsObject) {
  load_hub();
  // Kept as a plain address to compare identity: the later hub must neither replace the first nor
  // survive next to it.
  CorvaneMonetization* first = &hub();
  GameObject& later = world.create_object("Monetization2");
  later.add_component<CorvaneMonetization>();
  // The second hub removes its whole object, not just the component, and one step is enough for
  // that.
  world.step();
  EXPECT_EQ(&hub(), first);
  EXPECT_EQ(world.find("Monetization2"), nullptr);
  // Level disappearing shows that the clearing took effect, so the hub's survival is a real
  // exception to it.
  world.destroy_scene_objects();  // a scene load
  world.flush_destroys();
  ASSERT_TRUE(CorvaneMonetization::instance);
  EXPECT_EQ(&hub(), first);
  EXPECT_EQ(world.find("Level"), nullptr);
}

TEST_F(HubTest, RateUsFillsInThePackageIdentifierAndTheShareTextDoesNot) {
  // An empty package name makes the order of calls matter. RateUs() writes the platform's
  // identifier into the field, so the share has to run first to show that its text is built from
  // the empty value, giving "id=" directly followed by "&hl=en".
  load_hub({}, {}, [](CorvaneMonetization& m, game::ConfigurationHandler&) { m.Android_Package_Name = ""; });
  const std::string page = "https://play.google.com/store/apps/details?id=";

  hub().OnAndroidTextSharingClick();
  EXPECT_TRUE(platform->android().calls().empty()) << "the share waits for the end of the frame";
  world.step();
  const std::string text = page + "&hl=en\nRace the night";
  EXPECT_EQ(platform->clipboard_texts(), std::vector<std::string>{text});

  hub().RateUs();
  // The second call finds the field already filled and must open the same link, with the
  // identifier not added twice.
  hub().RateUs();
  EXPECT_EQ(platform->opened_links(),
            (std::vector<std::string>{page + "com.nightrun.game&hl=en", page + "com.nightrun.game&hl=en"}));
  EXPECT_EQ(hub().Android_Package_Name, "com.nightrun.game");

  hub().MoreApps();
  EXPECT_EQ(platform->opened_links().back(), hub().More_Apps_Link_Android);
}

TEST_F(HubTest, ShareGoesThroughTheAndroidIntentAndChooser) {
  load_hub();
  hub().OnAndroidTextSharingClick();
  world.step();
  // Here the line break is written as a backslash and an n, because describe() prints the argument
  // escaped; the clipboard check in the previous test compares a real newline.
  const std::string text = "https://play.google.com/store/apps/details?id=com.corvane.nightrun&hl=en\\nRace the night";
  std::vector<std::string> described;
  for (const AndroidCall& c : platform->android().calls()) described.push_back(c.describe());
  // The whole sequence is compared, so an extra, missing or reordered bridge call fails. Objects
  // are numbered as they first appear: #1 is the intent, #2 the activity context and #3 the
  // chooser. The setters return #1 again and take no new number.
  const std::vector<std::string> expected = {
      "new android.content.Intent() -> #1",
      "android.content.Intent.ACTION_SEND -> \"android.intent.action.SEND\"",
      "android.content.Intent#1.setAction(\"android.intent.action.SEND\") -> #1",
      "android.content.Intent#1.setType(\"text/plain\") -> #1",
      "android.content.Intent.EXTRA_SUBJECT -> \"android.intent.extra.SUBJECT\"",
      "android.content.Intent#1.putExtra(\"android.intent.extra.SUBJECT\", \"Nightrun\") -> #1",
      "android.content.Intent.EXTRA_TEXT -> \"android.intent.extra.TEXT\"",
      "android.content.Intent#1.putExtra(\"android.intent.extra.TEXT\", \"" + text + "\") -> #1",
      "org.libsdl.app.SDLActivity.getContext() -> #2",
      "android.content.Intent.createChooser(#1, \"Share Via\") -> #3",
      "org.libsdl.app.SDLActivity#2.startActivity(#3)",
  };
  EXPECT_EQ(described, expected);
}

}  // namespace
}  // namespace nr::test
