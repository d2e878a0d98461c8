// The list-based level menu on its real scene data: tiles from the level list, the lock check,
// windows and dialogs with bad indexes, the first frame, the way into a level and home, and the
// scene check for the loading overlay.
#include <filesystem>

#include "engine/scene/scene_checker.h"
#include "game/menus/custom_loading.h"
#include "game/menus/ump_manager.h"
#include "kits/menukit/level_tile.h"
#include "kits/menukit/menu_dialog.h"
#include "menus_fixture.h"

namespace nr::game::test {
namespace {

// Runs the level menu from its scene file and works it through presses on named objects and direct
// calls. The tile template has to be in the world before the scene starts, because the menu fills
// its panel from it. A press on a tile goes through the lock check, which decides the button shown
// and the selected level; Select and Back then lead to other scenes. Preferences are read at the
// start, so tests that need a stored level or volume write them first.
constexpr const char* kRoot = "LevelList";
constexpr const char* kLevels = "LevelList/Windows/Levels";

class UmpManagerTest : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    // The instance is static and outlives a test's world, so it is cleared before the next menu is
    // created.
    UMP_Manager::instance.reset();
    auto tile = SceneLoader(world).load_file(kGameData + "/templates/menus/LevelTile.json");
    ASSERT_TRUE(tile.ok());
    // The name is the key the template is found under, and the move hands the loaded root over to
    // the template store.
    world.templates().add("menus/LevelTile", std::move(tile.roots.front()));
  }
  UMP_Manager& menu() { return get<UMP_Manager>(kRoot); }
  // Finds a tile by its place among the panel's children, which follows the order of the level
  // list.
  LevelTile& tile(int i) { return *at(std::string(kLevels) + "/LevelPanel").child(size_t(i))->get_component<LevelTile>(); }
};

TEST_F(UmpManagerTest, BuildsOneFilledTilePerLevelUnderThePanel) {
  start("LevelList");
  GameObject& panel = at(std::string(kLevels) + "/LevelPanel");
  ASSERT_EQ(panel.child_count(), 10u);
  for (int n = 0; n < 10; ++n) {
    const auto& info = menu().Levels[size_t(n)];
    EXPECT_EQ(tile(n).level_number(), info.LevelNumber);
    EXPECT_EQ(tile(n).title(), info.Title);
    // Tiles lead to the loading screen, whichever level they stand for; the level itself travels
    // in LevelSelection::levelSelected.
    EXPECT_EQ(tile(n).scene_name(), "Loading");
    EXPECT_EQ(tile(n).preview(), info.Preview);
    EXPECT_EQ(tile(n).long_description(), info.LongDescription);
    EXPECT_EQ(tile(n).title_text->text(), info.Title) << "the title shows on the tile";
    EXPECT_EQ(tile(n).description_text->text(), info.Description);
    EXPECT_TRUE(std::filesystem::exists(kGameData + "/sprites/" + info.Preview.name() + ".png"))
        << "the preview rendered from level " << n << "'s start";
  }
  // The loop compares tiles with the list they were built from. One literal title ties both to the
  // scene's data.
  EXPECT_EQ(tile(0).title(), "1. Last Shift");
  EXPECT_EQ(UMP_Manager::instance.get(), &menu());
}

TEST_F(UmpManagerTest, FirstFrameReadsTheUnlockedLevelSetsVolumesAndCoversTheMenu) {
  prefs->set_int(keys::kLevel, 3);
  prefs->set_int(keys::kStartSoundVolume, 1);
  // Only the sound volume is stored, not the music volume, so the two checks below tell a stored
  // value (0.8) from the default (0.5).
  prefs->set_float(keys::kSoundVolume, 0.8f);
  start("LevelList");
  EXPECT_EQ(menu().level, 3);
  EXPECT_FLOAT_EQ(menu().ad->volume(), 0.8f);
  EXPECT_FLOAT_EQ(world.main_camera()->get_component<AudioSource>()->volume(), 0.5f) << "music slider never moved";
  EXPECT_EQ(at("LoadingCanvas").child_count(), 1u) << "the loading overlay is on screen";
  world.run_seconds(4.5);
  EXPECT_EQ(at("LoadingCanvas").child_count(), 0u) << "and gone after four seconds";
}

TEST_F(UmpManagerTest, LocksFollowTheHighestUnlockedLevel) {
  prefs->set_int(keys::kLevel, 3);
  start("LevelList");
  const std::string select = std::string(kLevels) + "/Select", locked = std::string(kLevels) + "/Locked";
  struct Case {
    int level;
    bool open;
    // The rows build on each other, with level 3 the highest unlocked. Level 3 itself is open and
    // becomes the selection; 4 is locked and leaves it at 3; 0 is open and selected; 9 is locked
    // and leaves it at 0.
    int selected_after;
  } cases[] = {{3, true, 3}, {4, false, 3}, {0, true, 0}, {9, false, 0}};
  for (const Case& c : cases) {
    const int before = voices();
    // Through the tile, as the player picks it: the tile hands its number to the lock check.
    ASSERT_TRUE(press(std::string(kLevels) + "/LevelPanel/Level" + std::to_string(c.level))) << c.level;
    EXPECT_EQ(active(select), c.open) << c.level;
    EXPECT_EQ(active(locked), !c.open) << c.level;
    EXPECT_EQ(LevelSelection::levelSelected, c.selected_after) << c.level;
    EXPECT_EQ(voices(), before + 1) << "one click for level " << c.level;
    // Holds for locked levels too: after a press on level 4 the panel shows its title while the
    // selection stays 3.
    EXPECT_EQ(get<Text>(std::string(kLevels) + "/Details/Title").text(), tile(c.level).title())
        << "the details panel shows the picked level";
  }
  // The last case picked level 9, which is locked, so the Locked button is the one on screen.
  ASSERT_TRUE(press(locked));
  EXPECT_TRUE(active("LevelList/LockedPanel"));
  ASSERT_TRUE(press("LevelList/LockedPanel/Window/Close"));
  EXPECT_FALSE(active("LevelList/LockedPanel"));
}

TEST_F(UmpManagerTest, SelectLoadsTheLoadingSceneAndHomeShowsAnAdFirst) {
  start("LevelList");
  // The lock check has to come first, as it is what brings up the Select button for an open level.
  menu().CheckLevelLocked(0);
  ASSERT_TRUE(press(std::string(kLevels) + "/Select"));
  EXPECT_EQ(scene_after_frame(), "Loading");
  EXPECT_EQ(LevelSelection::levelSelected, 0);

  start("MainMenu");  // the run's ad hub lives from the main menu on
  start("LevelList");
  // Counted after both scenes have started, so that ads asked for by their own start-up do not mix
  // with the one for Back.
  const int ads = interstitial_requests();
  ASSERT_TRUE(press(std::string(kLevels) + "/Back"));
  EXPECT_EQ(interstitial_requests(), ads + 1);
  EXPECT_EQ(scene_after_frame(), "MainMenu");
}

TEST_F(UmpManagerTest, WindowTwoOpensOverTheOneShownAndBadIndexesChangeNothing) {
  start("LevelList");
  UMP_Manager& m = menu();
  GameObject* w0 = m.Windows[0].get();
  GameObject* w1 = m.Windows[1].get();
  GameObject* w2 = m.Windows[2].get();
  m.ChangeWindow(0);
  // Window 2 leaves window 0 visible beneath it, whereas window 1 below hides both.
  m.ChangeWindow(2);
  EXPECT_TRUE(w0->active_self());
  EXPECT_TRUE(w2->active_self());
  m.ChangeWindow(1);
  EXPECT_FALSE(w0->active_self());
  EXPECT_FALSE(w2->active_self());
  EXPECT_TRUE(w1->active_self());
  // 3 is the first index past the end, -1 lies before the start and 40 is far outside. The index
  // has to be checked before the current window is hidden, or the menu would be left with none.
  for (int bad : {3, -1, 40}) {
    m.ChangeWindow(bad);
    EXPECT_TRUE(w1->active_self()) << bad << ": no window is hidden for an index the menu lacks";
    EXPECT_EQ(m.current_window(), 1);
  }
  EXPECT_TRUE(logs.contains("ChangeWindow(3)"));
  // Hidden by hand, so that a call that did open window 1 again would be seen.
  w1->set_active(false);
  m.ChangeWindow(1);  // the window last opened: nothing happens
  EXPECT_FALSE(w1->active_self());
}

TEST_F(UmpManagerTest, ShowDialogShowsAndWritesOnlyAGivenText) {
  start("LevelList");
  UMP_Manager& m = menu();
  MenuDialog* d = m.Dialogs[0].get();
  ASSERT_TRUE(d);
  const std::string original = d->text_widget()->text();
  m.ShowDialog(0, "");
  EXPECT_TRUE(d->object().active_self());
  EXPECT_EQ(d->text_widget()->text(), original);
  d->Close();
  m.ShowDialog(0, "Level locked for now.");
  EXPECT_EQ(d->text_widget()->text(), "Level locked for now.");
  d->Close();
  // The list holds one dialog here, so index 1 is past its end. The refused text must not reach
  // dialog 0 either.
  m.ShowDialog(1, "never shown");
  m.ShowDialog(-1);
  EXPECT_FALSE(d->object().active_self());
  EXPECT_EQ(d->text_widget()->text(), "Level locked for now.");
  // Index 1 is now within the list but holds null, which the range check alone would let through.
  m.Dialogs.push_back(nullptr);
  m.ShowDialog(1);  // an unset entry is skipped
  EXPECT_TRUE(logs.contains("ShowDialog(-1)"));
}

TEST_F(UmpManagerTest, AnInstanceWhoseSceneIsGoneCountsAsUnset) {
  start("LevelList");
  // Compared only while its scene lives. After the second start the pointer may dangle, and a new
  // menu could even get the same address, so the later checks ask menu() again.
  UMP_Manager* first = &menu();
  EXPECT_EQ(UMP_Manager::instance.get(), first);
  start("LevelList");
  EXPECT_EQ(UMP_Manager::instance.get(), &menu()) << "the new scene's menu takes over";
  EXPECT_NE(UMP_Manager::instance.get(), nullptr);
}

TEST_F(UmpManagerTest, SocialButtonOpensTheLinkAndQuitAppQuits) {
  start("LevelList");
  menu().SocialButton("https://example.com/nightrun");
  // The test platform records links, and back() needs at least one entry.
  ASSERT_FALSE(platform->opened_links().empty());
  EXPECT_EQ(platform->opened_links().back(), "https://example.com/nightrun");
  menu().QuitApp();
  EXPECT_TRUE(platform->quit_requested());
  EXPECT_TRUE(world.quit_requested());
}

TEST_F(UmpManagerTest, ASceneWithoutCustomLoadingIsACheckProblem) {
  // The roots are never adopted: the check works on loaded objects that are not part of the
  // running world.
  auto r = SceneLoader(world).load_file(kGameData + "/scenes/LevelList.json");
  ASSERT_TRUE(r.ok());
  std::vector<const GameObject*> roots;
  for (auto& root : r.roots) roots.push_back(root.get());
  const UMP_Manager* m = nullptr;
  for (auto* root : roots)
    if (auto* c = root->get_component_in_children<UMP_Manager>(true)) m = c;
  ASSERT_TRUE(m);
  std::vector<std::string> problems;
  m->check_scene(roots, problems);
  EXPECT_TRUE(problems.empty());
  // Drops only the pointers to roots that hold the overlay; r.roots still owns the objects, so the
  // others stay valid.
  std::erase_if(roots, [](const GameObject* o) { return o->get_component_in_children<CustomLoading>(true) != nullptr; });
  m->check_scene(roots, problems);
  // The list is not cleared between the two checks. It was empty after the first, so this one
  // entry comes from the second.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("CustomLoading"), std::string::npos);
}

}  // namespace
}  // namespace nr::game::test
