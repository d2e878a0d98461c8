// The list-based level menu on the game's own scenes: reached from the mission screen, a picked
// open level goes through the loading screen into that level; and the graphics options' round
// trip in a window on SDL's offscreen driver: applied on the options screen, stored, applied by
// the next scene, and read back from the window's surface, its swap interval and the mixer.
#include "engine/audio/audio_listener.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "game/core/pref_keys.h"
#include "game/menus/ump_keys.h"
#include "kits/menukit/button_group.h"
#include "tests/support/run_until.h"
#include "window_fixture.h"

namespace nr::game::test {
namespace {

using scenario::press;
using scenario::run_until;

TEST_F(GameplayScene, TheListMenuStartsThePickedOpenLevel) {
  prefs->set_int(keys::kLevel, 4);
  ASSERT_TRUE(world.scenes().load_now("MissionSelection"));
  world.step();
  ASSERT_TRUE(press(world, "Missions/Tiles/List"));
  world.step();
  ASSERT_EQ(world.scenes().active_name(), "LevelList");
  world.run_seconds(4.5);  // under the loading overlay at first
  EXPECT_EQ(world.find_path("LevelList/Windows/Levels/LevelPanel", true)->child_count(), 10u);

  // Level 6 is locked: no way to start it.
  ASSERT_TRUE(press(world, "LevelList/Windows/Levels/LevelPanel/Level6"));
  EXPECT_FALSE(world.find_path("LevelList/Windows/Levels/Select", true)->active_in_hierarchy());
  EXPECT_TRUE(press(world, "LevelList/Windows/Levels/Locked"));
  EXPECT_TRUE(world.find_path("LevelList/LockedPanel", true)->active_in_hierarchy());
  ASSERT_TRUE(press(world, "LevelList/LockedPanel/Window/Close"));

  ASSERT_TRUE(press(world, "LevelList/Windows/Levels/LevelPanel/Level2"));
  EXPECT_EQ(LevelSelection::levelSelected, 2);
  ASSERT_TRUE(press(world, "LevelList/Windows/Levels/Select"));
  ASSERT_TRUE(run_until(world, [&] { return world.scenes().active_name() == "Loading"; }, 1.0));
  ASSERT_TRUE(run_until(world, [&] { return world.scenes().active_name() == "GamePlay"; }, 5.0));
  world.step();
  ASSERT_NE(general(), nullptr);
  EXPECT_EQ(general()->selected_level, 2);
  GameObject* levels = world.find_path("Levels", true);
  ASSERT_TRUE(levels);
  for (size_t n = 0; n < levels->child_count(); ++n)
    EXPECT_EQ(levels->child(n)->active_self(), n == 2) << "level " << n;
}

class GameplayWindowOptions : public MenuWindowScene {
 protected:
  bool choose(const std::string& group, int i) {
    return press(world, "OptionsCanvas/Options/Panel/Window/" + group + "/C" + std::to_string(i));
  }
};

TEST_F(GameplayWindowOptions, AppliedOptionsAreStoredAndTheNextSceneSetsTheWindow) {
  prefs->set_int(keys::kConsent, 1);
  ASSERT_TRUE(world.scenes().load_now("MainMenu"));
  world.run_seconds(5);
  open();
  if (HasFatalFailure()) return;
  runner->frame();
  EXPECT_EQ(runner->window()->samples(), 0) << "a first run: the main menu's options turn anti-aliasing off";
  EXPECT_EQ(runner->window()->swap_interval(), 0);

  ASSERT_TRUE(press(world, "Menu/Panels/Main/Settings"));
  ASSERT_TRUE(press(world, "Menu/Panels/Settings/Window/Graphics"));
  ASSERT_TRUE(choose("AntiAliasing", 2));  // 4 samples
  ASSERT_TRUE(choose("VSync", 2));         // every second frame
  ASSERT_TRUE(UiSystem::of(world).drag_slider(
      *world.find_path("OptionsCanvas/Options/Panel/Window/Volume", false)->get_component<Slider>(), 0.3f));
  ASSERT_TRUE(press(world, "OptionsCanvas/Options/Panel/Window/Apply"));
  EXPECT_EQ(prefs->get_int(UMPKeys::AntiAliasing), 2);
  EXPECT_EQ(prefs->get_int(UMPKeys::VSync), 2);
  EXPECT_NEAR(prefs->get_float(UMPKeys::Volumen), 0.3f, 1e-4);

  // As on the next run: the game starts at its own settings, and the next scene applies the
  // stored ones.
  QualitySettings::of(world).set_quality_level(QualitySettings::kDefaultLevel);
  AudioListener::set_volume(world, 1);
  runner->frame();
  ASSERT_TRUE(press(world, "Menu/Panels/Settings/Window/Cross"));
  ASSERT_TRUE(press(world, "Menu/Panels/Main/Play"));
  ASSERT_TRUE(run_until(world, [&] { return world.scenes().active_name() == "MissionSelection"; }, 1.0));
  ASSERT_TRUE(press(world, "Missions/Tiles/List"));
  ASSERT_TRUE(run_until(world, [&] { return world.scenes().active_name() == "LevelList"; }, 1.0));
  const FrameCapture& f = draw();
  EXPECT_EQ(f.width, 1280);
  EXPECT_EQ(runner->window()->samples(), 4);
  EXPECT_EQ(runner->window()->swap_interval(), 2);
  EXPECT_NEAR(AudioSystem::of(world)->lock_mixer()->master_volume(), 0.3f, 1e-4);
}

}  // namespace
}  // namespace nr::game::test
