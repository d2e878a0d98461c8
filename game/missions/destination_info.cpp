// DestinationInfo: the start actions of a destination that has just become current, and the
// completion actions run when it is reached.
#include "game/missions/destination_info.h"

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/prefs/preferences.h"
#include "engine/text/format.h"
#include "engine/ui/text.h"
#include "game/core/controller.h"
#include "game/core/game.h"
#include "game/core/game_controller.h"
#include "game/core/general_controller.h"
#include "game/core/general_model.h"
#include "game/core/hint_model.h"
#include "game/core/level_model.h"
#include "game/core/model.h"
#include "game/core/pref_keys.h"
#include "game/missions/level_view.h"
#include "game/player/player_change.h"
#include "kits/fps/ai.h"
#include "kits/fps/player_weapons.h"

namespace nr::game {

// Runs one destination in two phases: enabling the object applies its entry settings, and
// DestinationComplete applies its effects on being reached. Both go through step, and the actions
// write to state shared with the rest of the game, such as the current level's door flags and
// earnings, the car roster and the on-screen texts. Delayed parts are booked with invoke under
// names that reflect also registers, so a renamed method needs its string changed in both places.
NR_REGISTER_COMPONENT(DestinationInfo)

void DestinationInfo::reflect(TypeBuilder<DestinationInfo>& t) {
  using D = DestinationInfo;
  t.op("DestinationComplete", &D::DestinationComplete);
  t.op("CheckAvailablilty", &D::CheckAvailablilty);
  t.op("ForceSkip", &D::ForceSkip);
  t.op("ChangePlayer", &D::ChangePlayer);
  t.op("ActivateCustomVehicle", &D::ActivateCustomVehicle);
  t.op("CashCalculation", &D::CashCalculation);
  t.op("SetDestinationPermission", &D::SetDestinationPermission);
  t.op("PassKeysPernmissions", &D::PassKeysPernmissions);
  t.op("ShowScreenObjText", &D::ShowScreenObjText);
  t.op("ShowHintBox", &D::ShowHintBox);
  t.op("ActivationDeactivation", &D::ActivationDeactivation);
  t.op("FadeEffect", &D::FadeEffect);
  t.op("CashAddition", &D::CashAddition);
  t.op("ActivateTempObjects", &D::ActivateTempObjects);
  t.op("DeActivateTempObjects", &D::DeActivateTempObjects);
  t.op("DisplayBox", &D::DisplayBox);
  t.op("WaitForHintShow", &D::WaitForHintShow);
  t.op("ShowCashBox", &D::ShowCashBox);
  t.op("DisplayCashBox", &D::DisplayCashBox);
  t.op("WaitForCashBoxShow", &D::WaitForCashBoxShow);
  t.op("ActivateObject", &D::ActivateObject);
  t.op("DeActivateObject", &D::DeActivateObject);
  t.op("FadeInOutFalse", &D::FadeInOutFalse);
}

namespace {

void set_all_active(const std::vector<Ref<GameObject>>& objects, bool active) {
  for (const auto& o : objects)
    if (GameObject* g = o.get()) g->set_active(active);
}

// Gives 0 when the world has no Preferences service, so the total still has a number to show.
int stored_cash(const World& w) {
  const Preferences* prefs = w.service<Preferences>();
  return prefs ? prefs->get_int(keys::kCash) : 0;
}

}  // namespace

// The template's body can stay in this file because it is private and its callers are all here.
template <class F>
void DestinationInfo::step(const char* name, F&& f) {
  world().guarded(this, name, std::forward<F>(f));
}

// ---- when it becomes current

void DestinationInfo::on_enable() {
  // The change of body comes before the car swap, because ActivateCustomVehicle reads
  // SelectedPlayer to decide whether the new car stays hidden.
  if (isPlayerChange) step("ChangePlayer", [this] { ChangePlayer(); });
  if (isCustomVehicle) step("ActivateCustomVehicle", [this] { ActivateCustomVehicle(); });
  step("CashCalculation", [this] { CashCalculation(); });
  step("SetDestinationPermission", [this] { SetDestinationPermission(); });
  step("PassKeysPernmissions", [this] { PassKeysPernmissions(); });
  step("ShowScreenObjText", [this] { ShowScreenObjText(); });
  // Destination 0 is let loose by the opening sequence once it has shown every enemy.
  step("CheckAvailablilty", [this] {
    if (game().model->level->CurrentLevelInfo->currentDestination != 0) CheckAvailablilty();
  });
  if (isObjectsInStart) invoke("ForceSkip", delayTime);
}

void DestinationInfo::ChangePlayer() {
  // Tested again here because reflect also registers this method by name, and a call made that way
  // does not pass the test in on_enable.
  if (!isPlayerChange) return;
  game().controller->change->ChangePlayer();
  if (game().model->general->selected_level != GeneralController::kLastLevel) return;
  // Back in the car the soldier is hidden: there is no one to arm (his inventory cannot run).
  if (game().controller->change->SelectedPlayer != PlayerChange::kOnFoot) return;
  // The last level is fought on foot with the weapon of slot 3. The inventory runs the change
  // of weapon as its own sequence, so that a destination reached mid-change does not leave the
  // soldier with his weapon lowered.
  GameController* gc = GameController::instance.get();
  // The throw leaves only this action: the guard in step lets the rest of on_enable go on.
  if (!gc) throw_scene_error("the scene has no GameController to reach the soldier's weapons");
  auto* weapons = gc->fpsCamera->get_component_in_children<PlayerWeapons>(true);
  if (!weapons) throw_scene_error("no weapon inventory under " + gc->fpsCamera->path());
  weapons->select_weapon(kLastLevelWeaponSlot);
  game().model->general->btnFire->set_active(true);
}

void DestinationInfo::ActivateCustomVehicle() {
  if (!isCustomVehicle) return;
  GeneralModel& general = *game().model->general;
  // A number the roster lacks (past its end, or negative) falls back to the first car, for good.
  if (CustomVehicleNumber < 0 || size_t(CustomVehicleNumber) >= general.player.size()) CustomVehicleNumber = 0;
  GameObject& car = *at(general.player, CustomVehicleNumber);
  if (GameObject* place = CustomVehiclePosition.get())
    car.transform().set_position_and_rotation(place->transform().position(), place->transform().rotation());
  // The number is stored first because ActivateVehicle is given no car of its own to work on.
  general.selected_player = CustomVehicleNumber;
  game().controller->general->ActivateVehicle();
  PlayerChange& change = *game().controller->change;
  // On foot the car waits hidden until he gets in (the switch tells the direction by whether the
  // car is shown, and brings it to him).
  if (change.SelectedPlayer != PlayerChange::kDriving) {
    car.set_active(false);
    return;
  }
  // The enemies chase the body in use: while driving, that is the car swapped in now (the one
  // they were set on has just been put away).
  for (const auto& e : change.Enemies)
    if (GameObject* enemy = e.get())
      if (AI* ai = enemy->get_component_in_children<AI>(true)) ai->set_chase_target(&car);
}

void DestinationInfo::CashCalculation() {
  GeneralModel& general = *game().model->general;
  // The two texts are independent: with 500 stored and 120 earned in this level they read 120 and
  // 500, not 120 and 620.
  format_g7(game().model->level->CurrentLevelInfo->EarnedCash, general.GamePlayCash->edit_text());
  format_int(stored_cash(world()), general.GamePlayTotalCash->edit_text());
}

void DestinationInfo::SetDestinationPermission() {
  LevelView& level = *game().model->level->CurrentLevelInfo;
  // All four flags are overwritten, false ones included, so nothing the previous destination
  // allowed carries over. These decide whether opening a door counts as reaching the destination.
  level.isdoorOpenDestination = isDestinationDoorOpen;
  level.isroom1doorOpenDestination = isDestinationRoom1Open;
  level.isroom2doorOpenDestination = isDestinationRoom2Open;
  level.isroom3doorOpenDestination = isDestinationRoom3Open;
}

void DestinationInfo::PassKeysPernmissions() {
  LevelView& level = *game().model->level->CurrentLevelInfo;
  // These decide whether the player may open a door at all, apart from whether opening it
  // completes anything. A door that has to be opened to reach the destination therefore needs its
  // flag in both groups.
  level.isOpenPermissionMainDoor = mainDoorPermission;
  level.isOpenPermissionRoom1 = roomDoor1Permission;
  level.isOpenPermissionRoom2 = roomDoor2Permission;
  level.isOpenPermissionRoom3 = roomDoor3Permission;
}

void DestinationInfo::ShowScreenObjText() { game().model->general->ScreenObjText->set_text(ObjText); }

void DestinationInfo::CheckAvailablilty() {
  PlayerChange& change = *game().controller->change;
  std::vector<Ref<GameObject>>& enemies = change.Enemies;
  GeneralModel& general = *game().model->general;
  // The order must match change.Enemies: index 0 is Jason, 1 the dog, 2 the clown.
  const bool allowed[3] = {isJasonAllowed, isDogAllowed, isClownAllowed};
  bool any_active = false;
  for (int i = 0; i < 3; ++i) {
    GameObject& enemy = *at(enemies, i);
    enemy.set_active(allowed[i]);
    // The last allowed enemy wins: with Jason and the clown allowed, currentCamera becomes 0 and
    // then 2. With none allowed it keeps its earlier value.
    if (allowed[i]) general.currentCamera = i;
  }
  for (int i = 0; i < 3; ++i) any_active = any_active || at(enemies, i)->active_self();
  general.EnemyCameraObj->set_active(any_active);
  // Comes last, once the enemies, currentCamera and the camera object have their new state.
  change.ActivateEnemyCamera();
}

void DestinationInfo::ForceSkip() {
  // The flag makes the lists apply once: a further call, for instance after the object is enabled
  // again, must not undo what the level has switched since.
  if (isCompletedSkip) return;
  // Activation goes first, so an object named in both lists ends up off.
  ActivateObject();
  DeActivateObject();
  isCompletedSkip = true;
}

void DestinationInfo::ActivateObject() { set_all_active(Activation, true); }

void DestinationInfo::DeActivateObject() { set_all_active(Deactivation, false); }

// ---- when it is reached

void DestinationInfo::DestinationComplete() {
  // Nothing here remembers an earlier call, and each call adds Cash again, so the caller must make
  // it once per completion. Delayed parts are only booked here and run later.
  step("ShowHintBox", [this] { ShowHintBox(); });
  step("ActivationDeactivation", [this] { ActivationDeactivation(); });
  step("FadeEffect", [this] { FadeEffect(); });
  step("CashAddition", [this] { CashAddition(); });
  step("ActivateTempObjects", [this] { ActivateTempObjects(); });
  step("DeActivateTempObjects", [this] { DeActivateTempObjects(); });
}

void DestinationInfo::ShowHintBox() {
  if (!isDisplayBox) return;
  // The text is written at once even when the box itself comes later.
  game().model->hints->hintText->set_text(MessageToDisplay);
  if (isBoxDelay)
    invoke("DisplayBox", HintBoxDelayTime);
  else
    DisplayBox();
}

void DestinationInfo::DisplayBox() {
  game().model->hints->HintBox->set_active(true);
  // The time counts from the moment the box appears: with a delay of 1 and a display time of 2, it
  // is visible from second 1 to second 3 after completion.
  invoke("WaitForHintShow", HintBoxDisplayTime);
}

void DestinationInfo::WaitForHintShow() { game().model->hints->HintBox->set_active(false); }

void DestinationInfo::ActivationDeactivation() {
  // With isObjectsInStart the lists were applied while the destination was current.
  if (isObjectsInStart) return;
  if (!Activation.empty()) {
    // Here delayTime counts from completion, while for ForceSkip the same field counts from the
    // moment the destination became current.
    if (isActivationDeactivationDelay)
      invoke("ActivateObject", delayTime);
    else
      ActivateObject();
  }
  if (!Deactivation.empty()) {
    if (isActivationDeactivationDelay)
      invoke("DeActivateObject", delayTime);
    else
      DeActivateObject();
  }
}

void DestinationInfo::FadeEffect() {
  if (!isFadeOutEffect) return;
  // With the default FadeInOutTime of 2, the overlay object is switched off again two seconds from
  // now.
  invoke("FadeInOutFalse", FadeInOutTime);
  Animator& fade = *game().model->level->FadeInAndOut;
  fade.object().set_active(true);
  fade.set_bool("isAgain", false);
}

void DestinationInfo::FadeInOutFalse() {
  Animator& fade = *game().model->level->FadeInAndOut;
  fade.object().set_active(false);
  fade.set_bool("isAgain", false);
}

void DestinationInfo::CashAddition() {
  // The sum changes before CashCalculation rewrites the text: 300 earned plus a Cash of 50 shows
  // 350. A negative Cash lowers the sum without opening the cash box.
  game().model->level->CurrentLevelInfo->EarnedCash += Cash;
  if (Cash > 0) ShowCashBox();
  CashCalculation();
}

void DestinationInfo::ShowCashBox() {
  if (!isDisplayCashBox) return;
  // The box shows this destination's amount, not the level's sum.
  format_g7(Cash, game().model->hints->CashBoxText->edit_text());
  if (isCashBoxDelay)
    invoke("DisplayCashBox", CashBoxDelayTime);
  else
    DisplayCashBox();
}

void DestinationInfo::DisplayCashBox() {
  game().model->hints->CashBox->set_active(true);
  invoke("WaitForCashBoxShow", CashBoxDisplayTime);
}

void DestinationInfo::WaitForCashBoxShow() { game().model->hints->CashBox->set_active(false); }

void DestinationInfo::ActivateTempObjects() {
  if (!isTempActivation) return;
  set_all_active(TempActivationObjects, true);
  // The panel changes only with isTempActivation set, even if the object list is empty.
  game().controller->general->activatingPanels(GeneralController::kCutScenePanel);
}

// No flag guards this list, unlike its counterpart above; leave it empty to switch nothing off.
void DestinationInfo::DeActivateTempObjects() { set_all_active(TempDeActivationObjects, false); }

void DestinationInfo::check_data(std::vector<std::string>& problems) const {
  // During play an empty position raises no error: the car is swapped in wherever it stands, so
  // the mistake is reported here.
  if (isCustomVehicle && !CustomVehiclePosition.was_set())
    problems.push_back("CustomVehiclePosition: not set, but isCustomVehicle is");
}

}  // namespace nr::game
