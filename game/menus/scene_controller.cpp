#include "game/menus/scene_controller.h"

#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "game/core/make_singleton.h"

namespace nr::game {

NR_REGISTER_COMPONENT(SceneController)

void SceneController::reflect(TypeBuilder<SceneController>& t) {
  using S = SceneController;
  t.op("ReloadScene", &S::ReloadScene);
  t.op("NextScene", &S::NextScene);
  t.op("PreviousScene", &S::PreviousScene);
  t.op("GotoScene", &S::GotoScene);
  t.op("GotoMainMenu", &S::GotoMainMenu);
  t.op("OpenWeaponSelectionScene", &S::OpenWeaponSelectionScene);
  t.op("SetCurrentLevel", &S::SetCurrentLevel);
  t.op("SetCurrentWeapon", &S::SetCurrentWeapon);
}

void SceneController::awake() { MakeSingleton(true, false); }

void SceneController::MakeSingleton(bool shouldUsePreviousObject, bool shouldDestroyOnLoad) {
  make_singleton(instance, *this, shouldUsePreviousObject, shouldDestroyOnLoad);
}

int SceneController::getSceneNumber() const { return world().scenes().active_build_index(); }

void SceneController::ReloadScene() { LoadScene(getSceneNumber()); }

// No wrap-around: from the last scene of the build this asks for a number the build lacks.
void SceneController::NextScene() { LoadScene(getSceneNumber() + 1); }

void SceneController::PreviousScene() {
  const int running = getSceneNumber();
  LoadScene(running == weaponSelectionSceneNo ? prevSceneNumber : running - 1);
}

void SceneController::GotoScene(int _SceneNumber) { LoadScene(_SceneNumber); }

void SceneController::GotoMainMenu() { LoadScene(MainMenuSceneNo); }

void SceneController::OpenWeaponSelectionScene() { LoadScene(weaponSelectionSceneNo); }

void SceneController::LoadScene(int _SceneNumber) {
  SceneNumber = _SceneNumber;
  // Reloading the weapon selection keeps where it was first opened from, so that going back
  // still leaves it.
  const int running = getSceneNumber();
  if (_SceneNumber == weaponSelectionSceneNo && running != weaponSelectionSceneNo) prevSceneNumber = running;
  world().scenes().load(_SceneNumber);
}

}  // namespace nr::game
