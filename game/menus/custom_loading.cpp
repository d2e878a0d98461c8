#include "game/menus/custom_loading.h"

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "game/menus/menu_support.h"
#include "game/missions/destroy_me.h"

namespace nr::game {

NR_REGISTER_COMPONENT(CustomLoading)

void CustomLoading::reflect(TypeBuilder<CustomLoading>& t) {
  t.op("createCustomLoadingPanel", &CustomLoading::createCustomLoadingPanel);
}

void CustomLoading::createCustomLoadingPanel(float time) {
  with_ads(world(), "showAdmobLargeBannerAd", [](CorvaneMonetization& a) { a.showAdmobLargeBannerAd(); });
  const GameObject* panel = CustomLoadingPanel.get(world());
  if (!panel) return;  // the library has logged why
  // The copy starts inactive so that its lifetime is set before its countdown starts.
  GameObject& copy = world().instantiate(*panel, {.parent = &object(), .active = false});
  if (auto* lifetime = copy.get_component<DestroyMe>())
    lifetime->Time = time;
  else
    log::warn("{}: the loading overlay \"{}\" has no DestroyMe; it stays on screen", object().path(),
              CustomLoadingPanel.name);
  copy.set_active(true);
}

}  // namespace nr::game
