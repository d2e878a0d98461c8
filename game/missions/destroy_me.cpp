// DestroyMe: a timed overlay with the large banner.
#include "game/missions/destroy_me.h"

#include "engine/core/world.h"
#include "game/services/corvane_monetization.h"

namespace nr::game {

NR_REGISTER_COMPONENT(DestroyMe)

void DestroyMe::reflect(TypeBuilder<DestroyMe>& t) { t.op("destroyThis", &DestroyMe::destroyThis); }

void DestroyMe::on_enable() { invoke("destroyThis", Time); }

void DestroyMe::destroyThis() {
  // The banner call is an ad break: a failure there is reported on its own and the overlay
  // still goes.
  if (CorvaneMonetization* ads = CorvaneMonetization::instance.get())
    world().guarded(ads, "hideAdmobLargeBannerAd", [ads] { ads->hideAdmobLargeBannerAd(); });
  world().destroy(object());
}

}  // namespace nr::game
