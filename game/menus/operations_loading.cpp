// OperationsLoading: the gameplay scene by number, and the bar.
#include "game/menus/operations_loading.h"

#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/image.h"
#include "game/menus/menu_support.h"
#include "game/menus/scene_controller.h"

namespace nr::game {

NR_REGISTER_COMPONENT(OperationsLoading)

void OperationsLoading::start() {
  if (progressBar) progressBar->set_fill_amount(0);
  // Without a navigator the gameplay scene is still the one after this screen.
  const SceneController* nav = run_navigator(*this, "start");
  async = world().scenes().load_async(nav ? nav->GameplaySceneNo() : world().scenes().active_build_index() + 1);
}

void OperationsLoading::update() {
  if (async && !async->failed() && progressBar) progressBar->set_fill_amount(async->progress());
}

}  // namespace nr::game
