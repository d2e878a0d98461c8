// SceneController: the navigator by build number of the task-based scenes. The first one created
// is kept across scene loads and carries the task-based level number and the starting weapon
// (`currentLevel`, `currentWeapon`) between scenes; later copies remove themselves.
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"

namespace nr::game {

// Put one in each scene that navigates by number; only the first one created lives on.
// Buttons: ReloadScene, NextScene, PreviousScene, GotoScene(number), GotoMainMenu,
// OpenWeaponSelectionScene. prevSceneNumber and SceneNumber are the navigator's memory: where
// the weapon selection was opened from, and the number last asked for.
class SceneController : public Component {
  NR_COMPONENT(SceneController, Component)
 public:
  static inline Ref<SceneController> instance;

  NR_FIELD(int, prevSceneNumber, "state: the build number of the scene before") = 0;
  NR_FIELD(int, SceneNumber, "state: the build number of this scene") = 0;
  NR_FIELD(int, modeNumber, "state: the chosen mode") = 0;
  NR_FIELD(int, MainMenuSceneNo, "the build number of the task-based set's main menu (0 when not set)") = 0;

 private:
  // The task-based set's numbers in the build list.
  int weaponSelectionSceneNo = 3;
  int LoadingSceneNo = 4;

 public:
  NR_FIELD(int, currentLevel, "the task-based level number carried between scenes") = 2;
  NR_FIELD(int, currentVehicle, "the vehicle carried between scenes") = 0;
  NR_FIELD(int, currentWeapon, "the starting weapon carried between scenes") = 0;

  static void reflect(TypeBuilder<SceneController>& t);
  void awake() override;

  int GameplaySceneNo() const { return LoadingSceneNo + 1; }
  int WeaponSelectionSceneNo() const { return weaponSelectionSceneNo; }
  int TaskLoadingSceneNo() const { return LoadingSceneNo; }

  void MakeSingleton(bool shouldUsePreviousObject, bool shouldDestroyOnLoad);
  int getSceneNumber() const;
  void ReloadScene();
  void NextScene();
  void PreviousScene();
  void GotoScene(int _SceneNumber);
  void GotoMainMenu();
  void OpenWeaponSelectionScene();
  // Menu buttons choose the task-based level and the starting weapon through these.
  void SetCurrentLevel(int level) { currentLevel = level; }
  void SetCurrentWeapon(int weapon) { currentWeapon = weapon; }

 private:
  void LoadScene(int _SceneNumber);
};

}  // namespace nr::game
