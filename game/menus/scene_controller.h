// SceneController: the navigator by build number of the task-based scenes. The first one created
// is kept across scene loads and carries the task-based level number and the starting weapon
// (`currentLevel`, `currentWeapon`) between scenes; later copies remove themselves.
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"

namespace nr::game {

// Put one in each scene that navigates by number; only the first one created lives on.
//   MainMenuSceneNo  the build number of the task-based set's main menu (0 when not set)
//   currentLevel     the task-based level to play (from 1); currentWeapon its starting weapon
//                    button; currentVehicle and modeNumber are kept for scene wiring
// Buttons: ReloadScene, NextScene, PreviousScene, GotoScene(number), GotoMainMenu,
// OpenWeaponSelectionScene. prevSceneNumber and SceneNumber are the navigator's memory: where
// the weapon selection was opened from, and the number last asked for.
class SceneController : public Component {
  NR_COMPONENT(SceneController, Component)
 public:
  static inline Ref<SceneController> instance;

  int prevSceneNumber = 0;
  int SceneNumber = 0;
  int modeNumber = 0;
  int MainMenuSceneNo = 0;

 private:
  // The task-based set's numbers in the build list.
  int weaponSelectionSceneNo = 3;
  int LoadingSceneNo = 4;

 public:
  int currentLevel = 2;
  int currentVehicle = 0;
  int currentWeapon = 0;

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

 private:
  void LoadScene(int _SceneNumber);
};

}  // namespace nr::game
