// WeaponSelectionMenu: the starting weapon written to the navigator, and the way on or back.
#include "game/menus/weapon_selection_menu.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "game/menus/menu_support.h"
#include "game/menus/scene_controller.h"

namespace nr::game {

// Passes button presses on to the scene navigator: a weapon press is checked against the row,
// stored as the navigator's current weapon and only then shown by its mark, while the other two
// buttons step the navigator forward or back. The marks are set at start from the weapon the
// navigator holds, so no second copy of the choice is kept here.
NR_REGISTER_COMPONENT(WeaponSelectionMenu)

void WeaponSelectionMenu::reflect(TypeBuilder<WeaponSelectionMenu>& t) {
  t.op("ChooseWeapon", &WeaponSelectionMenu::ChooseWeapon);
  t.op("Deploy", &WeaponSelectionMenu::Deploy);
  t.op("Back", &WeaponSelectionMenu::Back);
}

void WeaponSelectionMenu::start() {
  apply_menu_volumes(world(), ad.get());
  const SceneController* nav = SceneController::instance.get();
  // Without a navigator the first weapon's mark is shown.
  mark(nav ? nav->currentWeapon : 0);
}

void WeaponSelectionMenu::mark(int weapon) {
  // Goes through the whole row so that the old mark goes out as the new one lights: with three
  // marks and weapon 1 they become off, on, off.
  for (size_t i = 0; i < marks.size(); ++i)
    if (GameObject* m = marks[i].get()) m->set_active(int(i) == weapon);
}

void WeaponSelectionMenu::click() {
  if (AudioSource* s = ad.get()) s->play_one_shot(btnclick);
}

void WeaponSelectionMenu::ChooseWeapon(int weapon) {
  click();
  // The gameplay scene presses the button of this number: one the row lacks is refused here.
  if (weapon < 0 || (!marks.empty() && size_t(weapon) >= marks.size())) {
    log::warn("{} (WeaponSelectionMenu): no weapon {} in the row; the choice is kept", object().path(), weapon);
    return;
  }
  // With an empty marks list any number from 0 up gets this far, since there is no row length to
  // check it against.
  SceneController* nav = run_navigator(*this, "ChooseWeapon");
  if (!nav) return;
  nav->SetCurrentWeapon(weapon);
  mark(weapon);
}

void WeaponSelectionMenu::Deploy() {
  click();
  if (SceneController* nav = run_navigator(*this, "Deploy")) nav->NextScene();
}

void WeaponSelectionMenu::Back() {
  click();
  if (SceneController* nav = run_navigator(*this, "Back")) nav->PreviousScene();
}

}  // namespace nr::game
