#include "game/menus/loading.h"

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/image.h"
#include "game/menus/async_load_watcher.h"
#include "game/menus/menu_support.h"

namespace nr::game {

NR_REGISTER_COMPONENT(Loading)

void Loading::awake() {
  with_ads(world(), "showAdmobLargeBannerAd", [](CorvaneMonetization& a) { a.showAdmobLargeBannerAd(); });
}

void Loading::start() {
  if (progressBar) progressBar->set_fill_amount(0);
  async = world().scenes().load_async(kGameplayScene);
  // The handler outlives this screen, which the gameplay scene replaces: it holds the world only.
  World& w = world();
  AsyncLoadWatcher::of(w).on_completed(async, [&w] {
    log::info("#qv Async Completed !!!  ");
    with_ads(w, "hideAdmobLargeBannerAd", [](CorvaneMonetization& a) { a.hideAdmobLargeBannerAd(); });
  });
}

void Loading::update() {
  // A load that could not start (the scene is not in the build) stands still: no ad for it.
  if (!async || async->failed()) return;
  ProgressChanged(async->progress());
}

void Loading::ProgressChanged(float progress) {
  if (progressBar) progressBar->set_fill_amount(progress);
  if (progress > kAdProgress && !isAdShown) {
    ShowInterstitial(world());
    isAdShown = true;
  }
}

}  // namespace nr::game
