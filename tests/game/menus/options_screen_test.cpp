// The options screen as the main menu's settings open it: it shows what the game runs with on a
// first run and the stored choice after that; Apply writes the eight option keys, asks the
// window for the chosen size, and the scene options take the choice at once; Back keeps nothing.
#include "engine/audio/audio_listener.h"
#include "engine/render/quality_settings.h"
#include "engine/render/screen_settings.h"
#include "game/menus/ump_keys.h"
#include "kits/menukit/button_group.h"
#include "kits/menukit/options_screen.h"
#include "menus_fixture.h"

namespace nr::game::test {
namespace {

// Each fixture test starts with the screen already open, reached by pressing through the main
// menu. It then picks entries by their index in a button group and leaves with Apply or Back.
// Results are read in three places: the stored keys, the running quality, window and audio
// settings, and the screen itself. The resolution parser is tested apart, without a world.
constexpr const char* kWin = "OptionsCanvas/Options/Panel/Window";

class OptionsScreenTest : public MenusTest {
 protected:
  // The order matters. The base creates the world and preferences, consent must be stored before
  // the menu's first frame, and the Graphics button lies inside the settings panel, so that panel
  // is opened first.
  void SetUp() override {
    MenusTest::SetUp();
    prefs->set_int(keys::kConsent, 1);
    start("MainMenu");
    world.run_seconds(5);  // past the start-up overlay
    ASSERT_TRUE(press("Menu/Panels/Main/Settings"));
    ASSERT_TRUE(press("Menu/Panels/Settings/Window/Graphics"));
    world.step();
  }
  int chosen(const char* group) { return get<ButtonGroup>(std::string(kWin) + "/" + group).selected; }
  // The buttons of a group are named by index, so choice 2 is the child "C2".
  bool choose(const char* group, int i) { return press(std::string(kWin) + "/" + group + "/C" + std::to_string(i)); }
};

TEST_F(OptionsScreenTest, AFirstRunShowsWhatTheGameRunsWith) {
  ASSERT_TRUE(active(std::string(kWin)));
  const QualitySettings& q = QualitySettings::of(world);
  // Compared with the running level, not a fixed number, so a changed default does not break the
  // test.
  EXPECT_EQ(chosen("Quality"), q.quality_level());
  EXPECT_EQ(chosen("AntiAliasing"), 0) << "the main menu's scene options applied a first run: no samples";
  EXPECT_EQ(chosen("Resolution"), 0) << "1280x720";
  EXPECT_EQ(chosen("FullScreen"), 0);
  EXPECT_FLOAT_EQ(get<Slider>(std::string(kWin) + "/Volume").value(), AudioListener::volume(world));
}

// The keys hold indices, not the settings themselves: anti-aliasing choice 2 means 4 samples,
// resolution choice 1 means 1600x900, and skin weights choice 1 means two bones. Both sides are
// checked.
TEST_F(OptionsScreenTest, ApplyStoresAllEightKeysAndTheChoiceTakesEffect) {
  ASSERT_TRUE(choose("Quality", 5));
  ASSERT_TRUE(choose("Anisotropic", 2));
  ASSERT_TRUE(choose("AntiAliasing", 2));
  ASSERT_TRUE(choose("VSync", 2));
  ASSERT_TRUE(choose("SkinWeights", 1));
  ASSERT_TRUE(choose("Resolution", 1));
  ASSERT_TRUE(choose("FullScreen", 0));
  ASSERT_TRUE(drag(std::string(kWin) + "/Volume", 0.4f));
  // Eight choices have been made by now, yet the key must still be absent.
  EXPECT_FALSE(prefs->has_key(UMPKeys::Quality)) << "nothing is kept before Apply";
  ASSERT_TRUE(press(std::string(kWin) + "/Apply"));
  EXPECT_EQ(prefs->get_int(UMPKeys::Quality), 5);
  EXPECT_EQ(prefs->get_int(UMPKeys::AnisoStropic), 2);
  EXPECT_EQ(prefs->get_int(UMPKeys::AntiAliasing), 2);
  EXPECT_EQ(prefs->get_int(UMPKeys::VSync), 2);
  EXPECT_EQ(prefs->get_int(UMPKeys::BlendWeight), 1);
  EXPECT_EQ(prefs->get_int(UMPKeys::Resolution), 1);
  EXPECT_EQ(prefs->get_int(UMPKeys::FullScreen), 0);
  EXPECT_NEAR(prefs->get_float(UMPKeys::Volumen), 0.4f, 1e-4);
  EXPECT_FALSE(active(kWin)) << "Apply closes the screen";

  const ScreenSettings& screen = ScreenSettings::of(world);
  EXPECT_EQ(screen.width(), 1600);
  EXPECT_EQ(screen.height(), 900);
  EXPECT_FALSE(screen.fullscreen());
  // The main menu's scene options ran again on apply.
  const QualitySettings& q = QualitySettings::of(world);
  EXPECT_EQ(q.quality_level(), 5);
  EXPECT_EQ(q.anti_aliasing(), 4);
  EXPECT_EQ(q.vsync_count(), 2);
  EXPECT_EQ(q.anisotropic_filtering(), AnisotropicFiltering::force_enable);
  EXPECT_EQ(q.skin_weights(), SkinWeights::two_bones);
  EXPECT_NEAR(AudioListener::volume(world), 0.4f, 1e-4);

  // Opened again, it shows the stored choice.
  ASSERT_TRUE(press("Menu/Panels/Settings/Window/Graphics"));
  EXPECT_EQ(chosen("Quality"), 5);
  EXPECT_EQ(chosen("Resolution"), 1);
  EXPECT_EQ(chosen("AntiAliasing"), 2);
}

TEST_F(OptionsScreenTest, BackKeepsNothing) {
  // Level 0 must differ from the level already running, or the last check could not tell a dropped
  // choice from one that was applied.
  ASSERT_TRUE(choose("Quality", 0));
  ASSERT_TRUE(press(std::string(kWin) + "/Back"));
  EXPECT_FALSE(active(kWin));
  EXPECT_FALSE(prefs->has_key(UMPKeys::Quality));
  EXPECT_NE(QualitySettings::of(world).quality_level(), 0);
}

TEST(OptionsScreenResolution, OnlyWidthByHeightIsRead) {
  struct Case {
    const char* text;
    bool ok;
    int w, h;
  } cases[] = {{"1280x720", true, 1280, 720}, {"1920x1080", true, 1920, 1080}, {"1280x720p", false, 0, 0},
               {"1280", false, 0, 0}, {"", false, 0, 0}, {"x720", false, 0, 0}};
  for (const Case& c : cases) {
    // Reset for each case. A refused text must leave both at 0, so "1280x720p" may not hand back
    // the numbers it had read before the stray letter.
    int w = 0, h = 0;
    EXPECT_EQ(OptionsScreen::parse_resolution(c.text, w, h), c.ok) << c.text;
    EXPECT_EQ(w, c.w) << c.text;
    EXPECT_EQ(h, c.h) << c.text;
  }
}

}  // namespace
}  // namespace nr::game::test
