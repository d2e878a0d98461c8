// DestinationInfo: what one destination of a level does when it becomes the current one and
// when it is reached — the scripting tool of the levels.
//
// In a scene: on every child of a level's Destinations object. The designer fills in:
//   When it becomes current:
//     isPlayerChange              switch between the vehicle and the soldier on foot (in level 9
//                                 the soldier also takes weapon slot 3 and gets the fire button)
//     isCustomVehicle, CustomVehicleNumber, CustomVehiclePosition
//                                 swap to that car of the roster (0 when the number names none),
//                                 put at that placement
//     mainDoorPermission, roomDoor1..3Permission   doors the player may open while current
//     isDestinationDoorOpen, isDestinationRoom1..3Open   opening that door reaches it
//     isJasonAllowed, isDogAllowed, isClownAllowed  the enemies that roam while current
//     ObjText                     the objective line shown while current
//     isObjectsInStart            apply Activation / Deactivation delayTime seconds after it
//                                 becomes current (once per scene), instead of when reached
//   When it is reached:
//     Activation, Deactivation    objects switched on / off (after delayTime when
//                                 isActivationDeactivationDelay is set)
//     isDisplayBox, MessageToDisplay, HintBoxDisplayTime, isBoxDelay, HintBoxDelayTime
//                                 the hint box, how long it stays, and an optional delay
//     isFadeOutEffect, FadeInOutTime   the full-screen fade and how long its overlay stays
//     isTempActivation, TempActivationObjects   objects switched on with the cut-scene panel
//                                 (they must bring the controls back themselves)
//     TempDeActivationObjects     objects switched off on every completion
//     Cash, isDisplayCashBox, CashBoxDisplayTime, isCashBoxDelay, CashBoxDelayTime
//                                 cash added to the level's earnings, and its announcement
//   isCompletedSkip is written by the game: the start application has run.
// Empty entries of the object lists are skipped. Each action runs on its own: a broken
// reference in one is logged and the others still happen.
#pragma once

#include <string>
#include <vector>

#include "game/core/game_elements.h"

namespace nr::game {

class DestinationInfo : public GameElements {
  NR_COMPONENT(DestinationInfo, GameElements)
 public:
  std::vector<Ref<GameObject>> Activation;
  std::vector<Ref<GameObject>> Deactivation;
  bool isActivationDeactivationDelay = false;
  float delayTime = 0;
  bool isDisplayBox = false;
  std::string MessageToDisplay;
  float HintBoxDisplayTime = 2.0f;
  bool isBoxDelay = false;
  float HintBoxDelayTime = 0;
  bool isFadeOutEffect = false;
  float FadeInOutTime = 2.0f;
  bool isTempActivation = false;
  std::vector<Ref<GameObject>> TempActivationObjects;
  std::vector<Ref<GameObject>> TempDeActivationObjects;
  bool isCustomVehicle = false;
  int CustomVehicleNumber = 0;
  Ref<GameObject> CustomVehiclePosition;
  float Cash = 0;
  bool isDisplayCashBox = false;
  float CashBoxDisplayTime = 2.0f;
  bool isCashBoxDelay = false;
  float CashBoxDelayTime = 0;
  bool mainDoorPermission = false;
  bool roomDoor1Permission = false;
  bool roomDoor2Permission = false;
  bool roomDoor3Permission = false;
  bool isDestinationDoorOpen = false;
  bool isDestinationRoom1Open = false;
  bool isDestinationRoom2Open = false;
  bool isDestinationRoom3Open = false;
  bool isJasonAllowed = false;
  bool isDogAllowed = false;
  bool isClownAllowed = false;
  bool isPlayerChange = false;
  std::string ObjText;
  bool isObjectsInStart = false;
  bool isCompletedSkip = false;

  // The weapon slot the soldier takes in the last level.
  static constexpr int kLastLevelWeaponSlot = 3;

  // Runs the completion actions (the level controller, just before the next destination).
  void DestinationComplete();
  // Lets loose only the enemies this destination allows and shows their camera views.
  void CheckAvailablilty();
  // Applies Activation and Deactivation once (delayed call from the start).
  void ForceSkip();

  void on_enable() override;
  void check_data(std::vector<std::string>& problems) const override;
  static void reflect(TypeBuilder<DestinationInfo>& t);

 private:
  // When it becomes current.
  void ChangePlayer();
  void ActivateCustomVehicle();
  void CashCalculation();
  void SetDestinationPermission();
  void PassKeysPernmissions();
  void ShowScreenObjText();
  // When it is reached.
  void ShowHintBox();
  void ActivationDeactivation();
  void FadeEffect();
  void CashAddition();
  void ActivateTempObjects();
  void DeActivateTempObjects();
  // Their steps and delayed calls.
  void DisplayBox();
  void WaitForHintShow();
  void ShowCashBox();
  void DisplayCashBox();
  void WaitForCashBoxShow();
  void ActivateObject();
  void DeActivateObject();
  void FadeInOutFalse();

  // Runs one action, so that a failure ends that action only.
  template <class F>
  void step(const char* name, F&& f);
};

}  // namespace nr::game
