/*
 * Starts a sequence that waits kSplashSeconds without blocking the frame loop, then loads the main
 * menu scene.
 */
#include "game/menus/loading_splash.h"

#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"

namespace nr::game {

NR_REGISTER_COMPONENT(LoadingSplash)

void LoadingSplash::start() { start_sequence("OpenMainMenu", OpenMainMenu()); }

Sequence LoadingSplash::OpenMainMenu() {
  co_await wait_seconds(kSplashSeconds);
  world().scenes().load("MainMenu");
}

}  // namespace nr::game
