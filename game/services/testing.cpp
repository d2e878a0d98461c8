// Testing: the ad test panel's buttons.
#include "game/services/testing.h"

#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "game/services/corvane_monetization.h"

namespace nr::game {

// Publishes the panel's handlers as named operations and forwards the ad buttons to the one shared
// hub. The two scene buttons request an interstitial first and then load a scene by a fixed index,
// without waiting for any result from the ad call.
NR_REGISTER_COMPONENT(Testing)

void Testing::reflect(TypeBuilder<Testing>& t) {
  // Operations are looked up by these strings, so a changed string breaks callers that still use
  // the old name.
  t.op("NextScene", &Testing::NextScene);
  t.op("PreviousScene", &Testing::PreviousScene);
  t.op("ShowAd", &Testing::ShowAd);
  t.op("ShowRewardVideo", &Testing::ShowRewardVideo);
  t.op("LoadAdmobAd", &Testing::LoadAdmobAd);
  t.op("showAdmobAd", &Testing::showAdmobAd);
  t.op("ShowBanner", &Testing::ShowBanner);
  t.op("HideBanner", &Testing::HideBanner);
  t.op("LoadFBAd", &Testing::LoadFBAd);
  t.op("showFbAd", &Testing::showFbAd);
  t.op("crashes", &Testing::crashes);
  t.op("crashesNext", &Testing::crashesNext);
}

// The scene changes even when no hub is there to show the ad.
void Testing::NextScene() {
  if (CorvaneMonetization* m = CorvaneMonetization::instance.get()) m->ShowInterstitialMediation();
  // The index does not depend on the current scene: pressed in scene 1, this loads scene 1 again.
  world().scenes().load(1);
}

void Testing::PreviousScene() {
  if (CorvaneMonetization* m = CorvaneMonetization::instance.get()) m->ShowInterstitialMediation();
  world().scenes().load(0);
}

void Testing::ShowAd() { CorvaneMonetization::instance->ShowInterstitialMediation(); }
void Testing::ShowRewardVideo() { CorvaneMonetization::instance->ShowRewardedVideoMediation(); }
void Testing::LoadAdmobAd() { CorvaneMonetization::instance->LoadAdmobInterstitial(); }
void Testing::showAdmobAd() { CorvaneMonetization::instance->showAdmobInterstitialAd(); }

}  // namespace nr::game
