// LevelsUIManager: the starting weapon and the weapon buttons.
#include "game/combat/levels_ui_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/scene_error.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/ui/button.h"
#include "game/core/game_controller.h"
#include "game/core/make_singleton.h"
#include "game/menus/scene_controller.h"
#include "kits/fps/camera_control.h"
#include "kits/fps/fps_player.h"
#include "kits/fps/player_weapons.h"

namespace nr::game {

NR_REGISTER_COMPONENT(LevelsUIManager)

namespace {
// What the inventory's select-weapon sequence takes to draw the weapon put into firstWeapon.
constexpr int kDrawFirstWeapon = 14;
constexpr const char* kSelectWeapon = "SelectWeapon";
}  // namespace

void LevelsUIManager::reflect(TypeBuilder<LevelsUIManager>& t) {
  t.op("InitWeapons", &LevelsUIManager::InitWeapons);
  t.op("SelectWeapon", &LevelsUIManager::SelectWeapon);
}

void LevelsUIManager::check_data(std::vector<std::string>& problems) const {
  const GameObject* row = weaponParent.get();
  if (!row) return;  // the required reference is reported by the checker itself
  if (row->child_count() == 0) problems.push_back("weaponParent: has no weapon buttons");
  for (size_t i = 0; i < row->child_count(); ++i)
    if (!row->child(i)->get_component<Button>())
      problems.push_back("weaponParent: child " + std::to_string(i) + " (\"" + row->child(i)->name() + "\") is not a button");
  // Each weapon needs its pick-up template, in the same order. The game controller is found on
  // this manager's own tree (the scene keeps its managers together).
  const GameController* gc = object().root().get_component_in_children<GameController>(true);
  if (!gc) return;
  if (gc->ammoPrefabs.size() < row->child_count())
    problems.push_back("GameController.ammoPrefabs: " + std::to_string(gc->ammoPrefabs.size()) +
                       " pick-up templates for " + std::to_string(row->child_count()) + " weapon buttons");
  for (size_t i = 0; i < gc->ammoPrefabs.size() && i < row->child_count(); ++i)
    if (gc->ammoPrefabs[i].empty()) problems.push_back("GameController.ammoPrefabs[" + std::to_string(i) + "]: empty");
}

void LevelsUIManager::awake() { MakeSingleton(false, true); }

void LevelsUIManager::MakeSingleton(bool shouldUsePreviousObject, bool shouldDestroyOnLoad) {
  make_singleton(instance, *this, shouldUsePreviousObject, shouldDestroyOnLoad);
}

void LevelsUIManager::start() { InitWeapons(); }

void LevelsUIManager::update() {
  // The draw's steps belong to the inventory; once the inventory is gone they must not run.
  if (draw_.running() && !drawing_) stop_sequence(kSelectWeapon);
}

int LevelsUIManager::start_weapon_number() const {
  const Button* b = StartWeapon.get();
  return b ? b->object().sibling_index() : -1;
}

void LevelsUIManager::InitWeapons() {
  int weapon = 0;  // the navigator's own starting weapon
  if (SceneController* navigator = SceneController::instance.get())
    weapon = navigator->currentWeapon;
  else
    log::warn("{} (LevelsUIManager): no SceneController in the run; starting with weapon {}", object().path(), weapon);
  GameObject& row = *weaponParent;
  GameObject* button_object = weapon >= 0 ? row.child(size_t(weapon)) : nullptr;
  if (!button_object)
    throw_scene_error("currentWeapon " + std::to_string(weapon) + " has no button under weaponParent (" +
                      std::to_string(row.child_count()) + " buttons)");
  Button* button = button_object->get_component<Button>();
  if (!button) throw_scene_error("weaponParent child " + std::to_string(weapon) + " (\"" + button_object->name() + "\") is not a button");
  StartWeapon = button;
  button->invoke_click();
}

PlayerWeapons& LevelsUIManager::inventory() const {
  GameController& gc = *GameController::instance;
  CameraControl* camera = gc.fpsCamera->get_component<CameraControl>();
  if (!camera) throw_scene_error("GameController.fpsCamera has no CameraControl");
  FPSPlayer* soldier = camera->playerObj->get_component<FPSPlayer>();
  if (!soldier) throw_scene_error("the first-person camera's player has no FPSPlayer");
  return *soldier->PlayerWeaponsComponent;
}

void LevelsUIManager::SelectWeapon(int _weaponNo) {
  weaponNo = _weaponNo;
  PlayerWeapons& weapons = inventory();
  weapons.firstWeapon = _weaponNo;
  drawing_ = &weapons;
  // A newer choice replaces a draw still under way, as the inventory's own selection does.
  stop_sequence(kSelectWeapon);
  draw_ = start_sequence(kSelectWeapon, weapons.SelectWeapon(kDrawFirstWeapon, false, false));
}

}  // namespace nr::game
