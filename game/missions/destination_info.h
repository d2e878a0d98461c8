// DestinationInfo: what one destination of a level does when it becomes the current one and
// when it is reached — the scripting tool of the levels.
//
// In a scene: on every child of a level's Destinations object. The designer fills in:
//   When it becomes current:
//   When it is reached:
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
  NR_FIELD(std::vector<Ref<GameObject>>, Activation, "objects switched on when reached");
  NR_FIELD(std::vector<Ref<GameObject>>, Deactivation, "objects switched off when reached");
  NR_FIELD(bool, isActivationDeactivationDelay, "switch them delayTime after being reached") = false;
  NR_FIELD(float, delayTime, "seconds before the switch (see isActivationDeactivationDelay, isObjectsInStart)") = 0;
  NR_FIELD(bool, isDisplayBox, "show the hint box when reached") = false;
  NR_FIELD(std::string, MessageToDisplay, "the hint box's text");
  NR_FIELD(float, HintBoxDisplayTime, "seconds the hint box stays") = 2.0f;
  NR_FIELD(bool, isBoxDelay, "show the hint box HintBoxDelayTime late") = false;
  NR_FIELD(float, HintBoxDelayTime, "seconds before the hint box shows") = 0;
  NR_FIELD(bool, isFadeOutEffect, "a full-screen fade when reached") = false;
  NR_FIELD(float, FadeInOutTime, "seconds the fade overlay stays") = 2.0f;
  NR_FIELD(bool, isTempActivation, "switch on TempActivationObjects with the cut-scene panel when reached") = false;
  NR_FIELD(std::vector<Ref<GameObject>>, TempActivationObjects,
           "objects switched on with the cut-scene panel (they bring the controls back themselves)");
  NR_FIELD(std::vector<Ref<GameObject>>, TempDeActivationObjects, "objects switched off on every completion");
  NR_FIELD(bool, isCustomVehicle, "swap to another car of the roster when current") = false;
  NR_FIELD(int, CustomVehicleNumber, "that car's number in the roster (0 when it names none)") = 0;
  NR_FIELD(Ref<GameObject>, CustomVehiclePosition, "where the swapped-in car is put");
  NR_FIELD(float, Cash, "cash added to the level's earnings when reached") = 0;
  NR_FIELD(bool, isDisplayCashBox, "announce the cash in the cash box") = false;
  NR_FIELD(float, CashBoxDisplayTime, "seconds the cash box stays") = 2.0f;
  NR_FIELD(bool, isCashBoxDelay, "show the cash box CashBoxDelayTime late") = false;
  NR_FIELD(float, CashBoxDelayTime, "seconds before the cash box shows") = 0;
  NR_FIELD(bool, mainDoorPermission, "the player may open the main door while current") = false;
  NR_FIELD(bool, roomDoor1Permission, "the player may open room door 1 while current") = false;
  NR_FIELD(bool, roomDoor2Permission, "the player may open room door 2 while current") = false;
  NR_FIELD(bool, roomDoor3Permission, "the player may open room door 3 while current") = false;
  NR_FIELD(bool, isDestinationDoorOpen, "opening the main door reaches it") = false;
  NR_FIELD(bool, isDestinationRoom1Open, "opening room door 1 reaches it") = false;
  NR_FIELD(bool, isDestinationRoom2Open, "opening room door 2 reaches it") = false;
  NR_FIELD(bool, isDestinationRoom3Open, "opening room door 3 reaches it") = false;
  NR_FIELD(bool, isJasonAllowed, "Jason roams while current") = false;
  NR_FIELD(bool, isDogAllowed, "the dog roams while current") = false;
  NR_FIELD(bool, isClownAllowed, "the clown roams while current") = false;
  NR_FIELD(bool, isPlayerChange,
           "switch between the vehicle and the soldier on foot (in level 9 the soldier also takes weapon slot 3 and "
           "gets the fire button)") = false;
  NR_FIELD(std::string, ObjText, "the objective line shown while current");
  NR_FIELD(bool, isObjectsInStart,
           "apply Activation / Deactivation delayTime after becoming current, not when reached") = false;
  NR_FIELD(bool, isCompletedSkip, "state: written by the game") = false;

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
