/*
 * Runs the level map: start turns stored progress into locks, a highlight, medals, best times and
 * a map position, and the buttons then choose and play a level. currentLevel caches the stored
 * level, while index holds the last accepted choice. A tap goes through makeLevelSelected, which
 * sets index, and Select copies index into the static levelSelected before changing scene. The
 * per-level lists and the children of AllLevels share one numbering from 0, so their orders must
 * match.
 */
#include "game/menus/level_selection.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/prefs/preferences.h"
#include "engine/scene/scene_manager.h"
#include "engine/session/session_globals.h"
#include "engine/text/format.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/pref_keys.h"
#include "game/menus/menu_support.h"

namespace nr::game {

NR_REGISTER_COMPONENT(LevelSelection)

namespace {
// The lambda runs once during static initialization; the bool exists only to trigger it.
const bool registered = [] {
  SessionGlobals::add_variable("LevelSelection.levelSelected", &LevelSelection::levelSelected);
  SessionGlobals::add_variable("LevelSelection.isTimeUp", &LevelSelection::isTimeUp);
  return true;
}();

// Child n of the level map: level n's button.
GameObject& level_button(GameObject& all_levels, int n) {
  GameObject* b = all_levels.child(size_t(n));
  if (!b) throw_scene_error("AllLevels has no button for level " + std::to_string(n));
  return *b;
}

struct MapInsets {
  int from_level;
  float left, right;
};
// The map's x insets by the highest unlocked level; below 3 the scene's placement stays.
constexpr MapInsets kMapInsets[] = {{9, 1100.0f, -3100.0f}, {6, 1300.0f, -2900.0f}, {3, 2150.0f, -2050.0f}};
}  // namespace

void LevelSelection::reflect(TypeBuilder<LevelSelection>& t) {
  using L = LevelSelection;
  t.op("makeLevelSelected", &L::makeLevelSelected);
  t.op("Select", &L::Select);
  t.op("ChangeEvents", &L::ChangeEvents);
  t.op("lockedLevels", &L::lockedLevels);
  t.op("ShowLevelSelectedSprite", &L::ShowLevelSelectedSprite);
  t.op("setLevelPositions", &L::setLevelPositions);
}

// Collects scene-data problems instead of throwing. With AllLevels unset there is no level count
// to compare with, so nothing is checked here. The lists may be longer than the level count, but
// not shorter.
void LevelSelection::check_data(std::vector<std::string>& problems) const {
  GameObject* all = AllLevels.get();
  if (!all) return;
  const size_t n = all->child_count();
  auto need = [&](const char* field, size_t has) {
    if (has < n) problems.push_back(std::string(field) + ": needs " + std::to_string(n) + " entries, has " + std::to_string(has));
  };
  need("timmer", timmer.size());
  need("Medals", Medals.size());
  need("pressedLevels", pressedLevels.size());
  need("LevelsimpleSprites", LevelsimpleSprites.size());
  for (size_t i = 0; i < n; ++i) {
    GameObject* b = all->child(i);
    if (!b->get_component<Image>()) problems.push_back("AllLevels: level button " + std::to_string(i) + " has no Image");
    if (b->child_count() == 0) problems.push_back("AllLevels: level button " + std::to_string(i) + " has no lock overlay");
  }
  for (size_t i = 0; i < Medals.size() && i < n; ++i)
    if (GameObject* m = Medals[i].get(); m && m->child_count() < 4)
      problems.push_back("Medals[" + std::to_string(i) + "]: needs a picture for 0 to 3 medals, has " +
                         std::to_string(m->child_count()));
}

int LevelSelection::LevelCount() const { return int(AllLevels->child_count()); }

// std::max keeps the upper bound at 0 or more, since std::clamp needs low <= high and an empty map
// would give -1. With 10 levels, a stored 12 gives 9 and a stored -1 gives 0.
int LevelSelection::ShownLevel(int level) const { return std::clamp(level, 0, std::max(LevelCount() - 1, 0)); }

void LevelSelection::Click() { ad->play_one_shot(btnclick); }

void LevelSelection::start() {
  ShowUnlockedLevels();
  apply_menu_volumes(world(), &*ad);

  const Preferences& prefs = menu_prefs(world());
  const int levels = LevelCount();
  for (int n = 0; n < levels; ++n) {
    GameObject& display = *at(Medals, n);
    const int count = int(display.child_count());
    // An empty group would make the clamp's upper bound -1, below its lower bound.
    if (count == 0) continue;
    // A medal count with no picture of its own shows the nearest one; the record stays.
    const int stars = std::clamp(prefs.get_int(keys::Star(n)), 0, count - 1);
    // Only the matching picture is switched on; nothing here hides the others, so the scene must
    // start with them inactive.
    display.child(size_t(stars))->set_active(true);
  }
  for (int n = 0; n < levels; ++n) format_min_sec(prefs.get_int(keys::Time(n)), at(timmer, n)->edit_text());
  setLevelPositions();
}

// The raw stored level sets the locks, the clamped one the highlight. The direct sprite call still
// draws a highlight when makeLevelSelected returns early, as it does for a negative stored level.
void LevelSelection::ShowUnlockedLevels() {
  currentLevel = menu_prefs(world()).get_int(keys::kLevel);
  lockedLevels(currentLevel);
  makeLevelSelected(ShownLevel(currentLevel));
  ShowLevelSelectedSprite(ShownLevel(currentLevel));
}

void LevelSelection::lockedLevels(int val) {
  const int levels = LevelCount();
  for (int n = 0; n < levels; ++n) {
    GameObject* lock = level_button(*AllLevels, n).child(0);
    if (!lock) throw_scene_error("level button " + std::to_string(n) + " has no lock overlay");
    lock->set_active(n > val);
  }
}

// Ignores a level above the stored one, leaving index and the highlight unchanged.
void LevelSelection::makeLevelSelected(int level_no) {
  if (menu_prefs(world()).get_int(keys::kLevel) < level_no) return;
  // isFirstTime is false until the first accepted selection, so that one is silent and later ones
  // click.
  if (isFirstTime) Click();
  ShowLevelSelectedSprite(level_no);
  isFirstTime = true;
  index = level_no;
}

void LevelSelection::ShowLevelSelectedSprite(int val) {
  for (int n = 0; n < int(LevelsimpleSprites.size()); ++n) {
    auto* image = level_button(*AllLevels, n).get_component<Image>();
    if (!image) throw_scene_error("level button " + std::to_string(n) + " has no Image");
    image->set_sprite(n == val ? at(pressedLevels, n) : LevelsimpleSprites[size_t(n)]);
  }
}

void LevelSelection::Select() {
  Click();
  if (currentLevel < index) {
    LevelLocked->set_active(true);
    return;
  }
  levelSelected = index;
  world().scenes().load("VehicleSelection");
}

void LevelSelection::ChangeEvents(const std::string& name) {
  Click();
  if (name == "Cross") {
    LevelLocked->set_active(false);
    ShowUnlockedLevels();
  } else if (name == "Back") {
    world().scenes().load("MainMenu");
  }
}

void LevelSelection::setLevelPositions() {
  const int level = menu_prefs(world()).get_int(keys::kLevel);
  // Rows run from the highest from_level down and the first match wins: level 7 skips the 9 row
  // and takes 1300 and -2900. Reordering them could let the 3 row catch higher levels.
  for (const MapInsets& m : kMapInsets) {
    if (level < m.from_level) continue;
    RectTransform& content = *Content;
    content.set_offset_min({m.left, content.offset_min().y});
    content.set_offset_max({m.right, content.offset_max().y});
    return;
  }
}

}  // namespace nr::game
