// The level map on its scene: locks, highlight and map insets by "Level", medals and best
// times, the locked-level message, and handing the chosen level on.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"
#include "game/menus/map_scroller.h"
#include "menus_fixture.h"

namespace nr::game::test {
namespace {

// Paths into the loaded scene. The two longer ones end in a slash, so a tile or info name can be
// appended directly.
const std::string kRoot = "LevelMap";
const std::string kLevels = "LevelMap/Map/Content/Levels/";
const std::string kInfo = "LevelMap/Map/Content/Info/";

class LevelMapTest : public MenusTest {
 protected:
  LevelSelection& map() { return get<LevelSelection>(kRoot); }
  std::string tile(int n) { return kLevels + "L" + std::to_string(n); }
  bool locked(int n) { return active(tile(n) + "/Lock"); }
  // Finds the highlight by the picture a tile shows, comparing it with that tile's pressed
  // picture, and gives -1 if there is none. It goes through all ten tiles without stopping early,
  // so a second highlight is reported as well.
  int highlighted() {
    int h = -1;
    for (int n = 0; n < 10; ++n)
      if (get<Image>(tile(n)).sprite() == map().pressedLevels[size_t(n)]) {
        EXPECT_EQ(h, -1) << "two levels highlighted";
        h = n;
      }
    return h;
  }
  // Packs the two horizontal insets into one Vec2: x is the left inset and y the right one, not a
  // vertical value.
  Vec2 insets() {
    auto& content = get<RectTransform>("LevelMap/Map/Content");
    return {content.offset_min().x, content.offset_max().x};
  }
  // Every corner of the widget (just inside) is on screen and answers a tap with this widget.
  bool takes_taps_whole(const std::string& path) {
    UiSystem& ui = UiSystem::of(world);
    // Screen rectangles and hits come from the last layout, so it is brought up to date before
    // either is read.
    ui.layout();
    const Rect r = ui.screen_rect_of(at(path));
    // Tries the four corners, 2 pixels inside the edge. A corner beyond the 1280 pixel wide
    // screen, or one where another widget takes the tap, makes the whole answer false.
    for (Vec2 p : {Vec2{r.x_min + 2, r.y_min + 2}, Vec2{r.x_max - 2, r.y_min + 2}, Vec2{r.x_min + 2, r.y_max - 2},
                   Vec2{r.x_max - 2, r.y_max - 2}}) {
      if (p.x < 0 || p.x > 1280) return false;
      const UiSystem::Hit hit = ui.hit_test(p);
      if (!hit.widget || &hit.widget->object() != &at(path)) return false;
    }
    return true;
  }
  // Gives the one medal picture from 0 to 3 that is active for the level, or -1 if none is, and
  // reports an error if two are up at once.
  int shown_medals(int n) {
    int shown = -1;
    for (int k = 0; k < 4; ++k)
      if (active(kInfo + "I" + std::to_string(n) + "/Medals/" + std::to_string(k))) {
        EXPECT_EQ(shown, -1) << "level " << n << " shows two medal counts";
        shown = k;
      }
    return shown;
  }
};

// One stored level and what the map must show for it. The highlighted tile can differ from the
// stored level when that lies outside 0 to 9.
struct UnlockCase {
  const char* name;
  int level;  // "Level"; -100: missing
  int highlighted;
  float left, right;  // NaN: the scene's placement
};

class LevelLocks : public LevelMapTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(LevelLocks, LocksHighlightAndMapInsetsFollowTheHighestUnlockedLevel) {
  const UnlockCase& c = GetParam();
  if (c.level != -100) prefs->set_int(keys::kLevel, c.level);
  open("LevelSelection");
  // Read before the first step, because that step is where the screen moves the map. The rows with
  // NaN are compared with these values.
  const Vec2 scene_insets = insets();
  const float scene_y[] = {get<RectTransform>("LevelMap/Map/Content").offset_min().y,
                           get<RectTransform>("LevelMap/Map/Content").offset_max().y};
  const int v0 = voices();
  world.step();

  const int level = c.level == -100 ? 0 : c.level;
  // A tile is locked when its number is above the stored level. For 99 no tile is, and for -1 all
  // ten are, tile 0 included.
  for (int n = 0; n < 10; ++n) EXPECT_EQ(locked(n), n > level) << "level " << n;
  EXPECT_EQ(highlighted(), c.highlighted);
  EXPECT_EQ(map().index, c.highlighted);
  EXPECT_EQ(map().currentLevel, level);
  EXPECT_EQ(voices() - v0, 0) << "the first highlight makes no click";
  const Vec2 now = insets();
  EXPECT_FLOAT_EQ(now.x, std::isnan(c.left) ? scene_insets.x : c.left);
  EXPECT_FLOAT_EQ(now.y, std::isnan(c.right) ? scene_insets.y : c.right);
  EXPECT_FLOAT_EQ(get<RectTransform>("LevelMap/Map/Content").offset_min().y, scene_y[0]) << "x only";
  EXPECT_FLOAT_EQ(get<RectTransform>("LevelMap/Map/Content").offset_max().y, scene_y[1]);
  if (c.level != -100) {
    EXPECT_EQ(prefs->get_int(keys::kLevel), c.level) << "the stored value is kept";
  }
  EXPECT_EQ(world.error_count(), 0u);
}

// Levels 3 to 5 share one place on the map, 6 and 8 another, and 9 has its own. In each pair the
// insets are 4200 apart, as 2150 and -2050 are, so the map is moved and not stretched.
INSTANTIATE_TEST_SUITE_P(Table, LevelLocks,
                         ::testing::Values(UnlockCase{"NewPlayer", -100, 0, NAN, NAN},
                                           UnlockCase{"Level2", 2, 2, NAN, NAN},
                                           UnlockCase{"Level3", 3, 3, 2150.0f, -2050.0f},
                                           UnlockCase{"Level4", 4, 4, 2150.0f, -2050.0f},
                                           UnlockCase{"Level5", 5, 5, 2150.0f, -2050.0f},
                                           UnlockCase{"Level6", 6, 6, 1300.0f, -2900.0f},
                                           UnlockCase{"Level8", 8, 8, 1300.0f, -2900.0f},
                                           UnlockCase{"Level9", 9, 9, 1100.0f, -3100.0f},
                                           // Beyond the map: everything open, the last level shown.
                                           UnlockCase{"Level99", 99, 9, 1100.0f, -3100.0f},
                                           // Below it: everything locked, level 0 shown.
                                           UnlockCase{"LevelMinus1", -1, 0, NAN, NAN}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelMapTest, ANegativeStoredLevelOpensNothing) {
  prefs->set_int(keys::kLevel, -1);
  start("LevelSelection");
  // Level 0 is highlighted but lies above the stored -1, so Select shows the locked message and
  // does not leave the screen.
  map().Select();
  EXPECT_TRUE(active(kRoot + "/LevelLocked"));
  EXPECT_EQ(scene_after_frame(), "LevelSelection");
}

TEST_F(LevelMapTest, BestTimesShowAsMinutesAndSeconds) {
  struct Case {
    int level;
    int seconds;  // -1: missing
    const char* shown;
  };
  // Minutes are not turned into hours: 6000 seconds are 100 minutes, shown as 100:00. A missing
  // time, marked by -1, looks the same as a stored 0.
  const Case cases[] = {{0, 0, "00:00"},    {1, 75, "01:15"}, {2, 3599, "59:59"},
                        {3, 6000, "100:00"}, {4, -1, "00:00"}, {5, 65, "01:05"}};
  for (const Case& c : cases)
    if (c.seconds >= 0) prefs->set_int(keys::Time(c.level), c.seconds);
  start("LevelSelection");
  for (const Case& c : cases) EXPECT_EQ(get<Text>(kInfo + "I" + std::to_string(c.level) + "/Time").text(), c.shown) << c.level;
}

TEST_F(LevelMapTest, MedalsShowTheStoredCountAndAnUnknownCountShowsTheNearestPicture) {
  struct Case {
    int level;
    int stars;  // -1: missing
    int shown;
  };
  // Counts are brought into the range 0 to 3 for display, so 7 shows 3 and -2 shows 0. Since -1
  // marks a missing record in this table, -2 is the negative value that is really stored.
  const Case cases[] = {{0, 3, 3}, {1, 2, 2}, {2, 1, 1}, {3, -1, 0}, {4, 7, 3}, {5, -2, 0}};
  for (const Case& c : cases)
    if (c.stars != -1) prefs->set_int(keys::Star(c.level), c.stars);
  start("LevelSelection");
  for (const Case& c : cases) EXPECT_EQ(shown_medals(c.level), c.shown) << "level " << c.level;
  EXPECT_EQ(prefs->get_int(keys::Star(4)), 7) << "the record is kept";
  EXPECT_EQ(world.error_count(), 0u);
}

TEST_F(LevelMapTest, OnlyUnlockedLevelsHighlightAndOnlyLaterHighlightsClick) {
  prefs->set_int(keys::kLevel, 4);
  start("LevelSelection");
  // The highlight made on opening is already done and was silent. From here on a highlight clicks,
  // so the counts below start at this point.
  ASSERT_TRUE(map().isFirstTime);

  int v0 = voices();
  // The press itself succeeds because a locked tile still takes the tap; the screen then ignores
  // it.
  ASSERT_TRUE(press(tile(7)));  // locked: no click, no highlight
  EXPECT_EQ(voices(), v0);
  EXPECT_EQ(highlighted(), 4);
  EXPECT_EQ(map().index, 4);

  ASSERT_TRUE(press(tile(2)));
  EXPECT_EQ(voices() - v0, 1);
  EXPECT_EQ(highlighted(), 2);
  EXPECT_EQ(map().index, 2);
  // The tile that loses the highlight gets its plain picture back. Otherwise two tiles would look
  // chosen.
  EXPECT_EQ(get<Image>(tile(4)).sprite(), map().LevelsimpleSprites[4]);
}

TEST_F(LevelMapTest, PlayHandsTheHighlightedLevelToTheGarage) {
  prefs->set_int(keys::kLevel, 6);
  start("LevelSelection");
  ASSERT_TRUE(press(kRoot + "/Play"));  // right away: the highest unlocked level
  EXPECT_EQ(LevelSelection::levelSelected, 6);
  EXPECT_EQ(scene_after_frame(), "VehicleSelection");

  // Starts the screen again, since Play has left it for the garage. This time a lower level is
  // picked first, and that one is handed on, not the highest.
  start("LevelSelection");
  ASSERT_TRUE(press(tile(1)));
  ASSERT_TRUE(press(kRoot + "/Play"));
  EXPECT_EQ(LevelSelection::levelSelected, 1);
}

TEST_F(LevelMapTest, ALevelUnlockedAfterTheMapOpenedShowsTheLockUntilCrossReadsItAgain) {
  prefs->set_int(keys::kLevel, 1);
  start("LevelSelection");
  prefs->set_int(keys::kLevel, 3);  // raised elsewhere while the map is open
  // The tap is accepted because a tile compares with the stored level, now 3, and not with the
  // value read when the map opened.
  ASSERT_TRUE(press(tile(3)));
  ASSERT_EQ(map().index, 3);

  // Select compares with currentLevel, still 1 from the opening, so the highlighted level 3 counts
  // as locked and levelSelected stays at 0.
  map().Select();
  EXPECT_TRUE(active(kRoot + "/LevelLocked"));
  EXPECT_EQ(LevelSelection::levelSelected, 0);

  const int v0 = voices();
  // Cross closes the message, reads the stored level again and highlights it, which unlocks tile
  // 3. After that both comparisons use 3 and Select goes through.
  ASSERT_TRUE(press(kRoot + "/LevelLocked/Window/Cross"));
  EXPECT_EQ(voices() - v0, 2) << "once for the button, once for the highlight";
  EXPECT_FALSE(active(kRoot + "/LevelLocked"));
  EXPECT_EQ(map().currentLevel, 3);
  EXPECT_FALSE(locked(3));
  EXPECT_EQ(highlighted(), 3);
  EXPECT_EQ(scene_after_frame(), "LevelSelection");

  map().Select();
  EXPECT_EQ(LevelSelection::levelSelected, 3);
  EXPECT_EQ(scene_after_frame(), "VehicleSelection");
}

TEST_F(LevelMapTest, BackOpensTheMainMenuAndOtherNamesOnlyClick) {
  start("LevelSelection");
  int v0 = voices();
  // Event names are matched exactly: the lower-case "back" clicks like an unknown name does but
  // does not open the menu.
  map().ChangeEvents("back");
  map().ChangeEvents("Other");
  EXPECT_EQ(voices() - v0, 2);
  EXPECT_EQ(scene_after_frame(), "LevelSelection");
  ASSERT_TRUE(press(kRoot + "/Back"));
  EXPECT_EQ(scene_after_frame(), "MainMenu");
}

TEST_F(LevelMapTest, TheScreenPlaysAtTheMenuVolumes) {
  // Marks the music slider as moved, so its stored 0 counts as a choice. The sound slider has no
  // such mark and gets the default of 0.5.
  prefs->set_int(keys::kStartMusicVolume, 1);
  prefs->set_float(keys::kMusicVolume, 0.0f);
  start("LevelSelection");
  EXPECT_FLOAT_EQ(get<AudioSource>("Main Camera").volume(), 0.0f) << "a moved slider's volume, 0 included";
  EXPECT_FLOAT_EQ(get<AudioSource>(kRoot).volume(), 0.5f) << "the sound slider was never moved";
}

// The player scrolls the map from where the screen put it: a drag on the map's background, the
// wheel, the arrow keys and the side buttons all move both insets together, within the range that
// keeps the first and the last level in reach; the last level can be brought on screen.
TEST_F(LevelMapTest, TheMapScrollsByDragWheelKeysAndButtonsFromTheInsetsSetAtStart) {
  // The world owns the input service; the reference is kept so that the test can feed it. It is
  // added before the screen starts, so the scroller finds it from its first frame.
  Input& in = static_cast<Input&>(world.add_service(std::make_unique<Input>()));
  prefs->set_int(keys::kLevel, 6);
  start("LevelSelection");
  auto& scroller = get<MapScroller>(kRoot + "/Scroller");
  EXPECT_FLOAT_EQ(insets().x, 1300.0f) << "level 6's place";
  const float width = insets().x - insets().y;
  // Checks both insets through their distance: if one moved without the other, the width would no
  // longer match and the map would be stretched.
  auto expect_left = [&](float want, const char* what) {
    EXPECT_NEAR(insets().x, want, 0.01f) << what;
    EXPECT_NEAR(insets().x - insets().y, width, 0.01f) << what << ": the map keeps its width";
  };
  // A drag of 100 pixels to the left on the 2560 x 1440 canvas shown at 1280 x 720: 200 units.
  in.move_pointer(900, 330);
  in.press_pointer();
  // A frame between the press and the move lets the drag begin at 900, so the whole 100 pixels
  // count: 1300 - 200 = 1100.
  world.step();
  in.move_pointer(800, 330);
  world.step();
  in.release_pointer();
  world.step();
  expect_left(1100.0f, "the drag");
  in.move_pointer(500, 330);  // moving without a press scrolls nothing
  world.step();
  expect_left(1100.0f, "a move without a press");

  in.press_key("Wheel Up");
  in.release_key("Wheel Up");
  world.step();
  expect_left(1100.0f + scroller.wheelStep, "a notch of the wheel");

  in.press_key("Right");
  // Three seconds are enough to run into the limit. The left inset becomes smaller as the view
  // moves right, so the last level is reached at minLeftInset.
  world.run_seconds(3);
  in.release_key("Right");
  world.step();
  expect_left(scroller.minLeftInset, "the right arrow, held: as far as the last level");
  EXPECT_TRUE(takes_taps_whole(tile(9))) << "level 10 is on screen, clear of the side arrows";

  ASSERT_TRUE(press(kRoot + "/ScrollLeft"));
  expect_left(scroller.minLeftInset + scroller.buttonStep, "the left side button");
  // Two more presses would carry the map past the first level, so the inset stops at maxLeftInset
  // instead of adding up the full steps.
  ASSERT_TRUE(press(kRoot + "/ScrollLeft"));
  ASSERT_TRUE(press(kRoot + "/ScrollLeft"));
  expect_left(scroller.maxLeftInset, "no further than the first level");
  EXPECT_TRUE(takes_taps_whole(tile(0))) << "level 1 is on screen, clear of the side arrows";
  // A tile passing by the side arrows goes under their margins: no part of it there shows or
  // takes a tap, wherever the map is scrolled.
  UiSystem& ui = UiSystem::of(world);
  int under_margin = 0;
  // Starts with the map at its first level and moves it 300 units after each round, so the six
  // rounds look at places up to 1500 units along.
  for (int step = 0; step < 6; ++step) {
    ui.layout();
    for (const char* margin : {"/MarginLeft", "/MarginRight"}) {
      const Rect m = ui.screen_rect_of(at(kRoot + margin));
      for (int n = 0; n < 10; ++n) {
        const Rect t = ui.screen_rect_of(at(tile(n)));
        // The part of the tile under the margin, drawn in by one pixel so that shared edges do not
        // count. If the two do not overlap, x0 or y0 is not below its end and the loops do
        // nothing.
        const float x0 = std::max(t.x_min, m.x_min) + 1, x1 = std::min(t.x_max, m.x_max) - 1;
        const float y0 = std::max(t.y_min, m.y_min) + 1, y1 = std::min(t.y_max, m.y_max) - 1;
        for (float x = x0; x < x1; x += 10)
          for (float y = y0; y < y1; y += 10) {
            ++under_margin;
            const UiSystem::Hit hit = ui.hit_test({x, y});
            EXPECT_FALSE(hit.widget && &hit.widget->object() == &at(tile(n)))
                << "level " << n + 1 << " takes a tap under " << margin << " at " << x << ", " << y;
          }
      }
    }
    scroller.ScrollBy(-300);
  }
  // Without this, the loop would pass just as well if no tile had come near a margin.
  EXPECT_GT(under_margin, 0) << "some tile passed under a margin";
  EXPECT_EQ(get<Text>(tile(9) + "/Number").text(), "10") << "levels are named from 1 on screen";
}

}  // namespace
}  // namespace nr::game::test
