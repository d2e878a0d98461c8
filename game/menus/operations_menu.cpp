// OperationsMenu: the locks from the stored progress, and the choice handed to the navigator.
#include "game/menus/operations_menu.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/prefs/preferences.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "game/core/pref_keys.h"
#include "game/menus/menu_support.h"
#include "game/menus/scene_controller.h"

namespace nr::game {

// Decides which operation buttons can be pressed and passes the chosen one on. On start it walks
// the buttons and sets each one, with its lock, from is_open. ChooseOperation asks is_open again,
// then stores the number on the navigator before opening the weapon selection through it. Progress
// is only read here, not written.
NR_REGISTER_COMPONENT(OperationsMenu)

void OperationsMenu::reflect(TypeBuilder<OperationsMenu>& t) {
  t.op("ChooseOperation", &OperationsMenu::ChooseOperation);
  t.op("Back", &OperationsMenu::Back);
}

void OperationsMenu::check_data(std::vector<std::string>& problems) const {
  // Fewer locks than buttons is accepted, because start skips missing ones; an extra lock would
  // belong to no operation.
  if (operations.empty()) problems.push_back("operations: no buttons");
  if (locks.size() > operations.size())
    problems.push_back("locks: " + std::to_string(locks.size()) + " for " + std::to_string(operations.size()) + " operations");
}

// With a stored value of 3, operations 1 to 3 are open and 4 is closed. Zero and negative numbers
// are closed whatever is stored.
bool OperationsMenu::is_open(int operation) const {
  return operation == 1 || (operation > 1 && menu_prefs(world()).get_int(keys::kLevelsUnlocked) >= operation);
}

void OperationsMenu::start() {
  apply_menu_volumes(world(), ad.get());
  for (size_t i = 0; i < operations.size(); ++i) {
    // Lists count from 0 and operations from 1, so entry 0 is operation 1.
    const bool open = is_open(int(i) + 1);
    if (Button* b = operations[i].get()) b->set_interactable(open);
    if (i < locks.size())
      if (GameObject* lock = locks[i].get()) lock->set_active(!open);
  }
}

void OperationsMenu::click() {
  if (AudioSource* s = ad.get()) s->play_one_shot(btnclick);
}

void OperationsMenu::ChooseOperation(int operation) {
  click();
  // The test against 1 comes first so that a negative number is not turned into a huge size_t. The
  // stored progress may exceed the number of buttons, hence the separate size test.
  if (operation < 1 || size_t(operation) > operations.size() || !is_open(operation)) {
    log::info("{} (OperationsMenu): operation {} is not open", object().path(), operation);
    return;
  }
  SceneController* nav = run_navigator(*this, "ChooseOperation");
  if (!nav) return;
  nav->SetCurrentLevel(operation);
  nav->OpenWeaponSelectionScene();
}

void OperationsMenu::Back() {
  click();
  world().scenes().load("MissionSelection");
}

}  // namespace nr::game
