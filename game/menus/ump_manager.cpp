// UMP_Manager: tiles, locks, windows, dialogs and the way into a level.
#include "game/menus/ump_manager.h"

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/prefs/preferences.h"
#include "engine/scene/scene_manager.h"
#include "game/core/pref_keys.h"
#include "game/menus/custom_loading.h"
#include "game/menus/level_selection.h"
#include "game/menus/menu_support.h"

namespace nr::game {

// Builds a level menu from a data list and guards the way into a level. Tiles are made in awake,
// and the highest unlocked level is read in start. A picked tile reports back to CheckLevelLocked,
// which compares its number with that level, swaps the two buttons and records an open choice in
// the static LevelSelection::levelSelected. SelectLevel then only loads the loading scene, so the
// choice must already be recorded.
NR_REGISTER_COMPONENT(UMP_Manager)

void UMP_Manager::reflect(TypeBuilder<UMP_Manager>& t) {
  t.op("CheckLevelLocked", &UMP_Manager::CheckLevelLocked);
  t.op("SelectLevel", &UMP_Manager::SelectLevel);
  t.op("BackToHome", &UMP_Manager::BackToHome);
  t.op("LockedDeteted", &UMP_Manager::LockedDeteted);
  t.op("CloseThisPanel", &UMP_Manager::CloseThisPanel);
  t.op("ChangeWindow", &UMP_Manager::ChangeWindow);
  // ShowDialog has two overloads; the cast picks the one that takes just an index.
  t.op("ShowDialog", static_cast<void (UMP_Manager::*)(int)>(&UMP_Manager::ShowDialog));
  t.op("SocialButton", &UMP_Manager::SocialButton);
  t.op("QuitApp", &UMP_Manager::QuitApp);
}

void UMP_Manager::check_data(std::vector<std::string>& problems) const {
  for (size_t i = 0; i < Windows.size(); ++i)
    if (!Windows[i].was_set()) problems.push_back("Windows[" + std::to_string(i) + "]: not set");
  for (size_t i = 0; i < Levels.size(); ++i)
    if (Levels[i].LevelNumber < 0)
      problems.push_back("Levels[" + std::to_string(i) + "].LevelNumber: " + std::to_string(Levels[i].LevelNumber) +
                         " is below 0");
}

// Passes as soon as one root has a CustomLoading at or below it; start looks for that same
// component.
void UMP_Manager::check_scene(const std::vector<const GameObject*>& roots, std::vector<std::string>& problems) const {
  for (const GameObject* r : roots)
    if (r->get_component_in_children<CustomLoading>(true)) return;
  problems.push_back("the scene has no CustomLoading for the menu's loading overlay");
}

void UMP_Manager::awake() {
  if (!instance) instance = this;
  build_tiles();
}

void UMP_Manager::build_tiles() {
  const GameObject* prefab = LevelPrefab.get(world());
  if (!prefab) return;  // the library has logged why
  // The order of Levels is the order in which the tiles are created under the panel. An empty list
  // leaves the panel without tiles.
  for (const LevelInfo& info : Levels) {
    // Made inactive so that the tile is filled before its first step runs.
    GameObject& copy = world().instantiate(*prefab, {.parent = &*LevelPanel, .active = false});
    // Named after its level, so that session scripts and tests can pick a tile by path.
    copy.set_name("Level" + std::to_string(info.LevelNumber));
    if (auto* tile = copy.get_component<LevelTile>()) {
      tile->fill(info.Title, info.Description, info.Preview, info.LevelName, info.LevelNumber, info.LongDescription);
      // The tile calls back by component and operation name, so this text must match the name
      // registered in reflect.
      tile->on_selected.add(&object(), "UMP_Manager", "CheckLevelLocked");
    } else {
      log::warn("{}: the level tile template \"{}\" has no LevelTile; \"{}\" shows unfilled", object().path(),
                LevelPrefab.name, info.Title);
    }
    copy.set_active(true);
  }
}

void UMP_Manager::start() {
  apply_menu_volumes(world(), ad.get());
  // Read once per start: progress stored later does not change the lock check until the menu
  // starts again.
  level = menu_prefs(world()).get_int(keys::kLevel);
  if (auto* loading = world().find_object_of_type<CustomLoading>())
    loading->createCustomLoadingPanel(4);
  else
    log::warn("{}: no CustomLoading in the scene; the menu opens without its loading overlay", object().path());
}

void UMP_Manager::click() { ad->play_one_shot(btnclick); }

// With level at 3, tiles 0 to 3 are open and tile 4 is locked. Picking a locked tile leaves
// levelSelected at the last open choice.
void UMP_Manager::CheckLevelLocked(int currentLevel) {
  const bool locked = level < currentLevel;
  LockedBtn->set_active(locked);
  Selectbtn->set_active(!locked);
  if (!locked) LevelSelection::levelSelected = currentLevel;
  click();
}

void UMP_Manager::SelectLevel() { world().scenes().load("Loading"); }

void UMP_Manager::BackToHome() {
  ShowInterstitial(world());
  world().scenes().load("MainMenu");
}

void UMP_Manager::LockedDeteted() {
  click();
  LockedPanel->set_active(true);
}

void UMP_Manager::CloseThisPanel(GameObject* panel) {
  click();
  if (panel) panel->set_active(false);
}

// CurrentWindow begins at -1, so the first valid request passes the test for the window already
// shown.
void UMP_Manager::ChangeWindow(int id) {
  if (id == CurrentWindow) return;
  // The range is checked before any window is hidden, so a bad index leaves the menu as it was.
  if (id < 0 || id >= int(Windows.size())) {
    log::error("{}: ChangeWindow({}): the menu has {} windows", object().path(), id, Windows.size());
    return;
  }
  // Window 2 skips the hiding and so appears over the current one. Going from 2 back to 1 hides
  // all windows, 2 included, and then shows 1.
  if (id != 2)
    for (Ref<GameObject>& w : Windows)
      if (GameObject* o = w.get()) o->set_active(false);
  CurrentWindow = id;
  Windows[size_t(id)]->set_active(true);
}

void UMP_Manager::ShowDialog(int indexDialog) { ShowDialog(indexDialog, std::string()); }

// An empty text keeps whatever the dialog already says. The text is set after Show, and only when
// the dialog has a text widget.
void UMP_Manager::ShowDialog(int indexDialog, const std::string& text) {
  if (indexDialog < 0 || indexDialog >= int(Dialogs.size())) {
    log::error("{}: ShowDialog({}): the menu has {} dialogs", object().path(), indexDialog, Dialogs.size());
    return;
  }
  MenuDialog* dialog = Dialogs[size_t(indexDialog)].get();
  if (!dialog) return;  // an unset entry is skipped
  dialog->Show();
  if (!text.empty())
    if (Text* t = dialog->text_widget()) t->set_text(text);
}

void UMP_Manager::SocialButton(const std::string& url) {
  if (auto* p = world().service<Platform>()) p->open_link(url);
}

// The platform service may be absent, so the world is asked to quit in either case.
void UMP_Manager::QuitApp() {
  if (auto* p = world().service<Platform>()) p->quit();
  world().request_quit();
}

}  // namespace nr::game
