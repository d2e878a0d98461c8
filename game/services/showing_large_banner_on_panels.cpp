// ShowingLargeBannerOnPanels: the large banner follows its panel's visibility.
#include "game/services/showing_large_banner_on_panels.h"

#include "engine/log/log.h"
#include "game/services/corvane_monetization.h"

namespace nr::game {

NR_REGISTER_COMPONENT(ShowingLargeBannerOnPanels)

void ShowingLargeBannerOnPanels::on_enable() {
  log::info("#qv On Enable");
  // No hub (a scene played on its own): there is no banner to show.
  if (CorvaneMonetization* m = CorvaneMonetization::instance.get()) m->showAdmobLargeBannerAd();
}

void ShowingLargeBannerOnPanels::on_disable() {
  log::info("#qv On Disable");
  if (CorvaneMonetization* m = CorvaneMonetization::instance.get()) m->hideAdmobLargeBannerAd();
}

}  // namespace nr::game
