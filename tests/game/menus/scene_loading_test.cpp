// Moving between scenes: the splash, the loading screen's asynchronous load with its single
// interstitial and the large banner, the timed loading overlay, and SceneController's numbered
// navigation.
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "game/menus/async_load_watcher.h"
#include "game/menus/custom_loading.h"
#include "game/menus/loading.h"
#include "menus_fixture.h"

namespace nr::game::test {
namespace {

// Runs the scene-changing screens in a simulated world, where time passes as a test steps or runs
// it. The loading tests put an ad hub in the world, open the screen and compare progress, log
// lines and ad requests with counts taken beforehand. The navigation tests begin in a numbered
// scene that carries a navigator and step one frame after each request, before they look at the
// scene running. Both groups reach their subject through a static instance, so set-up has to
// create it before a test body uses it.
constexpr const char* kAsyncCompleted = "#qv Async Completed !!!  ";

// A scene with the run's ad hub in it (as the main menu has), so that the screens have one.
void add_ad_hub(World& world) {
  // The loaded roots belong to the result until adopt takes them over, hence the move below.
  auto r = SceneLoader(world).load_text(
      R"({"objects": [{"name": "Monetization", "components": [{"type": "CorvaneMonetization", "fields": {"is_ads": true}}]}]})",
      "hub");
  // ASSERT leaves only the function it stands in: this helper has to return void, and a failed
  // load ends it before anything is adopted.
  ASSERT_TRUE(r.ok());
  world.adopt(std::move(r.roots));
}

TEST_F(MenusTest, SplashOpensTheMainMenuAfterFiveSecondsOfGameTime) {
  start("Splash");
  // 4.9 seconds stop just short of the five. The paused second would make 5.9 if real time
  // counted, and the last 0.2 brings game time to 5.1.
  world.run_seconds(4.9);
  EXPECT_EQ(world.scenes().active_name(), "Splash");
  world.set_time_scale(0);
  world.run_seconds(1.0);
  EXPECT_EQ(world.scenes().active_name(), "Splash") << "game time, which a pause holds";
  world.set_time_scale(1);
  world.run_seconds(0.2);
  EXPECT_EQ(world.scenes().active_name(), "MainMenu");
}

class LoadingTest : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    add_ad_hub(world);
    world.step();
  }
  // Dereferences the instance unchecked, so it is for use after SetUp has added the hub.
  CorvaneMonetization& hub() { return *CorvaneMonetization::instance; }
  Loading& loading() { return get<Loading>("Loading"); }
};

TEST_F(LoadingTest, LoadsTheGameplaySceneWithOneInterstitialAndTheLargeBannerMeanwhile) {
  const int ads_before = interstitial_requests();
  open("Loading");
  ASSERT_TRUE(hub().largeBannerAd) << "shown as soon as the screen is created";
  // A copy of the handle, because the check after the scene change is about this banner, whatever
  // the hub's field holds by then.
  const auto banner = hub().largeBannerAd;

  std::vector<float> progress;
  // Once the load has begun, each frame spent in this scene adds an entry, so twenty entries end
  // the loop if the scene never changes. The name check after the loop then fails.
  while (world.scenes().active_name() == "Loading" && progress.size() < 20) {
    world.step();
    // The name is asked again after the step, since that step may have replaced the scene, and the
    // Loading component with it.
    if (world.scenes().active_name() == "Loading" && loading().async) progress.push_back(loading().async->progress());
    if (world.scenes().active_name() == "Loading") {
      EXPECT_FALSE(logs.contains(kAsyncCompleted));
      const float bar = get<Image>("Canvas/Bar/Fill").fill_amount();
      EXPECT_GT(bar, 0.5f);
      // The load may move on after the screen's update, so the bar can lag behind the progress but
      // must not run ahead of it.
      EXPECT_LE(bar, loading().async->progress()) << "the bar shows the progress of this frame's update";
    }
  }
  EXPECT_EQ(world.scenes().active_name(), "GamePlay");
  // With fewer than two samples the loop below would compare nothing and still pass.
  ASSERT_GE(progress.size(), 2u) << "the load spans several frames";
  for (size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i], progress[i - 1]);
  EXPECT_EQ(interstitial_requests() - ads_before, 1) << "once, however many frames pass half way";
  EXPECT_EQ(logs.count(kAsyncCompleted), 1);
  EXPECT_TRUE(banner->destroyed() || !banner->visible()) << "hidden once the gameplay scene is in";
  EXPECT_EQ(world.service<AsyncLoadWatcher>()->waiting(), 0u);

  // More frames after the arrival, so that a second message or a late ad would be counted.
  world.run_frames(5);
  EXPECT_EQ(logs.count(kAsyncCompleted), 1);
  EXPECT_EQ(interstitial_requests() - ads_before, 1);
}

TEST_F(LoadingTest, TheInterstitialComesWithTheFirstProgressAboveOneHalf) {
  struct Case {
    const char* name;
    std::vector<float> progress;
    int ads;
  };
  // One half itself does not count. In the first row 0.5 asks for nothing, 0.55 asks for the ad,
  // and 0.75 and 0.9 find it already shown. The last row ends at 0.45, so there is no value above
  // one half to react to.
  const Case cases[] = {
      {"rising", {0.1f, 0.3f, 0.5f, 0.55f, 0.75f, 0.9f}, 1},
      {"stays above one half", std::vector<float>(40, 0.6f), 1},
      {"exactly one half", {0.5f, 0.5f, 0.5f}, 0},
      {"below, then straight to completion", {0.2f, 0.45f}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs its own component, because isAdShown stays set on a screen that has asked
    // once.
    Loading& screen = world.create_object(c.name).add_component<Loading>();
    const int before = interstitial_requests();
    for (float p : c.progress) screen.ProgressChanged(p);
    EXPECT_EQ(interstitial_requests() - before, c.ads);
    EXPECT_EQ(screen.isAdShown, c.ads == 1);
  }
}

TEST_F(LoadingTest, AGameplaySceneMissingFromTheBuildAsksForNoAdAndStaysOnTheLoadingScreen) {
  // The engine refuses the load at once; the screen must not take the failed load for progress.
  World other(WorldOptions{.data_dir = std::string(NR_TEST_DATA_DIR) + "/no_gameplay"});
  // A second world shares no services with the fixture's, so preferences and both ad services are
  // added before the scene that uses them.
  other.add_service(Preferences::open(":memory:"));
  MobileAdsSettings first;
  first.interstitial = AdFill::no_fill;
  auto* ads = static_cast<MobileAds*>(&other.add_service(std::make_unique<MobileAds>(first)));
  PlacementAdsSettings second;
  second.fill = AdFill::no_fill;
  other.add_service(std::make_unique<PlacementAds>(second));
  add_ad_hub(other);
  other.step();
  auto requests = [&] {
    // Counts this world's own ad calls. With position 0, rfind matches only at the start of the
    // text, so a call that merely mentions the name later on is not counted.
    return std::count_if(ads->calls().begin(), ads->calls().end(),
                         [](const std::string& c) { return c.rfind("create_interstitial", 0) == 0; });
  };
  const auto before = requests();
  ASSERT_TRUE(other.scenes().load_file_now(kGameData + "/scenes/Loading.json"));
  // Ten frames give the screen repeated chances to mistake the refused load for progress.
  other.run_frames(10);
  EXPECT_EQ(other.scenes().active_name(), "Loading");
  EXPECT_EQ(requests(), before);
  EXPECT_TRUE(logs.contains("Scene 'GamePlay' couldn't be loaded because it has not been added to the build"));
  EXPECT_FALSE(logs.contains(kAsyncCompleted));
}

TEST_F(LoadingTest, TheOverlayShowsTheLargeBannerForItsTimeThenGoes) {
  GameObject& holder = world.create_object("Overlay");
  auto& custom = holder.add_component<CustomLoading>();
  // Names the template for the panel, so it is set before the call that creates one.
  custom.CustomLoadingPanel.name = "menus/CustomLoadingPanel";

  custom.createCustomLoadingPanel(2.5f);
  ASSERT_EQ(holder.child_count(), 1u);
  GameObject& panel = *holder.child(0);
  EXPECT_TRUE(panel.active_in_hierarchy());
  ASSERT_TRUE(hub().largeBannerAd);
  world.run_seconds(1.0);  // the banner loads and shows
  EXPECT_TRUE(hub().largeBannerAd->visible());
  // 2.4 seconds in all, just under the 2.5 asked for; the next 0.2 passes it.
  world.run_seconds(1.4);
  EXPECT_EQ(holder.child_count(), 1u) << "its own time, not the template's";
  world.run_seconds(0.2);
  EXPECT_EQ(holder.child_count(), 0u);
  EXPECT_FALSE(hub().largeBannerAd->visible());
}

TEST_F(LoadingTest, TheOverlayIsReachedByNameFromTheAdStartUp) {
  open("MainMenu");
  world.step();
  EXPECT_TRUE(active("LoadingCanvas/CustomLoadingPanel")) << "ConfigurationHandler asked for it";
}

// ---------------------------------------------------------------------------------------------
// SceneController

class SceneControllerTest : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    ASSERT_TRUE(world.scenes().load_now("TaskGamePlay"));  // number 5, with the first navigator
    world.step();
    ASSERT_TRUE(SceneController::instance);
  }
  SceneController& nav() { return *SceneController::instance; }
  int running() { return world.scenes().active_build_index(); }
  // A scene asked for through the navigator is the running one after this frame.
  void settle() { world.step(); }
};

TEST_F(SceneControllerTest, TheFirstNavigatorLivesOnAndLaterCopiesRemoveThemselves) {
  SceneController* first = &nav();
  EXPECT_EQ(first->currentLevel, 4);
  // Values unlike the starting ones, so that a fresh navigator taking over would show in the
  // checks below.
  first->currentLevel = 6;
  first->currentWeapon = 2;

  first->OpenWeaponSelectionScene();  // its scene carries another navigator
  settle();
  // A second frame, so that the copy that came with the scene is gone before the navigators are
  // counted.
  settle();
  EXPECT_EQ(running(), 3);
  EXPECT_EQ(SceneController::instance.get(), first);
  auto all = world.find_objects_of_type<SceneController>(true);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0], first);
  EXPECT_EQ(first->currentLevel, 6);
  EXPECT_EQ(first->currentWeapon, 2);
  EXPECT_EQ(first->GameplaySceneNo(), 5);
}

TEST_F(SceneControllerTest, PreviousSceneFromTheWeaponSelectionReturnsToTheSceneThatOpenedIt) {
  nav().OpenWeaponSelectionScene();
  settle();
  EXPECT_EQ(nav().prevSceneNumber, 5);
  EXPECT_EQ(nav().SceneNumber, 3);

  // Without a special case the reload would record scene 3 as its own origin, and PreviousScene
  // could not get back to 5.
  nav().ReloadScene();  // the weapon selection again: where it came from is kept
  settle();
  EXPECT_EQ(nav().prevSceneNumber, 5);

  nav().PreviousScene();
  settle();
  EXPECT_EQ(running(), 5) << "not 3 - 1";

  nav().PreviousScene();  // from any other scene: one number lower
  settle();
  EXPECT_EQ(running(), 4);
  EXPECT_EQ(nav().SceneNumber, 4);
}

TEST_F(SceneControllerTest, TheWeaponSelectionEnteredWithoutTheNavigatorKeepsTheEarlierOrigin) {
  nav().GotoScene(1);
  settle();
  world.scenes().load(3);  // a button that is not the navigator's
  settle();
  EXPECT_EQ(running(), 3);
  // Neither 1, the scene just left, nor 2, the one below the selection: the origin held before the
  // move stays, and PreviousScene leads to 0.
  EXPECT_EQ(nav().prevSceneNumber, 0);
  nav().PreviousScene();
  settle();
  EXPECT_EQ(running(), 0);
}

TEST_F(SceneControllerTest, NumberedMovesAndNoWrapAroundPastTheLastScene) {
  nav().MainMenuSceneNo = 1;
  nav().GotoMainMenu();
  settle();
  EXPECT_EQ(running(), 1);
  nav().NextScene();
  settle();
  EXPECT_EQ(running(), 2);
  nav().GotoScene(9);
  settle();
  ASSERT_EQ(world.scenes().active_name(), "GamePlay");

  nav().NextScene();
  settle();
  // SceneNumber has moved to 10 although that load was refused and scene 9 still runs, so it tells
  // what was asked for, not what is running.
  EXPECT_EQ(nav().SceneNumber, 10);
  EXPECT_EQ(world.scenes().active_name(), "GamePlay") << "the running scene stays";
  EXPECT_TRUE(logs.contains("build index 10"));
}

}  // namespace
}  // namespace nr::game::test
