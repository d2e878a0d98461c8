// Ad breaks from the game's screens and the level flow: every call goes through the run's ad
// hub when there is one (a scene played without the start-up scenes has none) and it can still
// react (not one being replaced). An ad call that fails is reported on its own and never holds
// up the caller.
#pragma once

#include "engine/core/world.h"
#include "game/services/corvane_monetization.h"

namespace nr::game {

template <class F>
void with_ads(World& world, const char* step, F f) {
  if (CorvaneMonetization* ads = CorvaneMonetization::instance.get())
    if (ads->can_react()) world.guarded(ads, step, [&] { f(*ads); });
}

inline void ShowInterstitial(World& world) {
  with_ads(world, "ShowInterstitialMediation", [](CorvaneMonetization& a) { a.ShowInterstitialMediation(); });
}

}  // namespace nr::game
