// The gameplay scene in a window on SDL's offscreen video driver (no display needed): once the
// opening has handed over, the frame shows the town from the car's chase camera with the car
// in view; Escape pauses and resumes. NR_SCREENSHOT_DIR keeps the frame as a PNG to look at.
#include <cmath>
#include <cstdlib>
#include <string>
#include <unordered_set>

#include "engine/device/event_pump.h"
#include "engine/device/screenshot_writer.h"
#include "engine/render/quality_settings.h"
#include "engine/ui/ui_system.h"
#include "game/core/general_controller.h"
#include "window_fixture.h"

namespace nr::game::test {
namespace {

class GameplayWindow : public WindowScene {
 protected:
  // Plays `level` with the pilot until `destinations` destinations are reached, then opens
  // the window and draws one frame.
  const FrameCapture& play_and_draw(int level, int destinations, double seconds_after) {
    LevelSelection::levelSelected = level;
    EXPECT_TRUE(world.scenes().load_now("GamePlay"));
    pilot = std::make_unique<Autopilot>(world, pilot_out());
    if (destinations > 0) pilot->play_destinations(destinations, 120);
    const double until = world.time().unscaled_time + seconds_after;
    while (world.time().unscaled_time < until) {
      pilot->think();
      world.step();
    }
    open();
    if (!HasFatalFailure()) draw();
    const FrameCapture& f = runner->captured();
    if (const char* dir = std::getenv("NR_SCREENSHOT_DIR")) {
      std::string why;
      ScreenshotWriter::write_png(
          std::string(dir) + "/gameplay_level" + std::to_string(level) + "_" + std::to_string(destinations) + ".png", f,
          why);
    }
    return f;
  }

  std::unique_ptr<Autopilot> pilot;
};

TEST_F(GameplayWindow, TheSceneRendersWithTheVehicleInView) {
  const FrameCapture& f = play_and_draw(0, 0, 9.0);
  ASSERT_EQ(f.width, 1280);
  ASSERT_EQ(f.height, 720);
  GeneralModel* g = general();
  ASSERT_NE(g, nullptr);
  GameObject* car = g->player[size_t(g->selected_player)].get();
  ASSERT_TRUE(car && car->active_in_hierarchy()) << "the car is the player's body once the controls come";

  // The back of the car where the chase camera projects it, in its garage colour (a warm brown,
  // its tail lights red).
  const SceneDrawList& list = runner->scene_list();
  const Transform& t = car->transform();
  const Vec3 back = t.position() - t.forward() * 2.1f - t.up() * 0.1f;
  const Vec3 ndc = (list.view.projection * list.view.view).transform_point(back);
  const int x = int((ndc.x * 0.5f + 0.5f) * float(f.width)), y = int((0.5f - ndc.y * 0.5f) * float(f.height));
  ASSERT_TRUE(x >= 0 && x < f.width && y >= 0 && y < f.height) << x << "," << y;
  int car_pixels = 0;
  for (int dy = -6; dy <= 6; dy += 3)
    for (int dx = -12; dx <= 12; dx += 3) {
      const uint8_t* p = f.pixel(std::clamp(x + dx, 0, f.width - 1), std::clamp(y + dy, 0, f.height - 1));
      car_pixels += (p[0] > 20 && p[0] * 4 > p[2] * 5) ? 1 : 0;
    }
  const uint8_t* c = f.pixel(x, y);
  EXPECT_GT(car_pixels, 5) << "no car-coloured pixels around " << x << "," << y << " (" << int(c[0]) << ", "
                           << int(c[1]) << ", " << int(c[2]) << ")";

  // Not blank: most of the frame is the town, not the night sky behind it.
  int scene_pixels = 0, samples = 0;
  for (int yy = 0; yy < f.height; yy += 8)
    for (int xx = 0; xx < f.width; xx += 8, ++samples) {
      const uint8_t* p = f.pixel(xx, yy);
      scene_pixels += (std::abs(p[0] - 5) + std::abs(p[1] - 8) + std::abs(p[2] - 20) > 12) ? 1 : 0;
    }
  EXPECT_GT(scene_pixels, samples / 3);
}

// The night reads: level 0 at 25 s of play (the pilot on Main Street under its lamps) shows many
// colours and is not near black, and its lamps and headlights add light of their own.
TEST_F(GameplayWindow, TheNightOfLevelZeroReadsUnderItsLamps) {
  LevelSelection::levelSelected = 0;
  ASSERT_TRUE(world.scenes().load_now("GamePlay"));
  pilot = std::make_unique<Autopilot>(world, pilot_out());
  while (world.time().time < 25 && world.time().unscaled_time < 120) {
    pilot->think();
    world.step();
  }
  world.set_time_scale(0);  // the same picture for both frames
  open();
  struct Look {
    size_t colours;
    double luma;
  };
  auto look = [&](int pixel_lights) {
    QualitySettings::of(world).set_pixel_light_count(pixel_lights);
    const FrameCapture& f = draw();
    std::unordered_set<uint32_t> colours;
    double luma = 0;
    for (int y = 0; y < f.height; ++y)
      for (int x = 0; x < f.width; ++x) {
        const uint8_t* p = f.pixel(x, y);
        colours.insert(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
        luma += 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
      }
    return Look{colours.size(), luma / (double(f.width) * f.height)};
  };
  const Look lit = look(QualitySettings::kMaxPixelLights);
  EXPECT_GE(lit.colours, 2000u);
  EXPECT_GE(lit.luma, 40.0);
  const Look moon_only = look(0);
  EXPECT_GT(lit.luma, moon_only.luma + 3) << "the lamps and headlights light the street";
}

// Escape, as the window hands it on: it taps the pause button in play and the pause panel's
// resume button while paused, so the level flow's "Pause" and "Resume" set time, panels and music.
TEST_F(GameplayWindow, EscapePausesInPlayAndResumesFromThePausePanel) {
  ASSERT_TRUE(world.scenes().load_now("GamePlay"));
  world.step();
  GeneralModel* g = general();
  ASSERT_NE(g, nullptr);
  open();
  if (HasFatalFailure()) return;
  EventPump& events = *runner->events();
  events.set_pause_button(EventPump::button_saying(world, "Pause"));
  events.set_resume_button(EventPump::button_saying(world, "Resume"));
  auto shown = [&](int panel) { return g->panels.at(size_t(panel))->active_in_hierarchy(); };

  runner->frame();
  EXPECT_FALSE(events.press_pause()) << "the briefing covers both";
  EXPECT_TRUE(shown(GeneralController::kObjectivePanel));

  world.set_time_scale(1);
  world.find_object_of_type<GeneralController>()->activatingPanels(GeneralController::kControlsPanel);
  runner->frame();
  ASSERT_TRUE(events.press_pause());
  EXPECT_TRUE(shown(GeneralController::kPausePanel));
  EXPECT_EQ(world.time().time_scale, 0.0f);

  runner->frame();
  ASSERT_TRUE(events.press_pause());
  EXPECT_TRUE(shown(GeneralController::kControlsPanel));
  EXPECT_EQ(world.time().time_scale, 1.0f);
}

// Each steering scheme on screen, mid-drive on level 0: the scheme's widget is drawn where the
// player's left thumb rests, the pedals on the right, the guide and the minimap at the top; and
// the on-foot controls on level 1. NR_SCREENSHOT_DIR keeps each frame.
TEST_F(GameplayWindow, EachSchemeAndTheOnFootControlsAreDrawn) {
  struct Case {
    const char* name;
    int level, scheme, destinations;
    const char* widget;  // drawn light at (fx, fy) of its rectangle (from its top-left)
    float fx, fy;
  } cases[] = {
      {"wheel", 0, 0, 2, "DrivingControls/Steers/Wheel", 0.06f, 0.5f},
      {"arrows", 0, 1, 2, "DrivingControls/Steers/Arrows/Right", 0.4f, 0.5f},
      {"tilt", 0, 2, 2, "DrivingControls/Steers/Tilt/Phone", 0.04f, 0.5f},
      {"on_foot", 1, 0, 1, "FootControls/MoveStick/Knob", 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    runner.reset();
    prefs->set_int("Steer", c.scheme);
    LevelSelection::levelSelected = c.level;
    ASSERT_TRUE(world.scenes().load_now("GamePlay"));
    pilot = std::make_unique<Autopilot>(world, pilot_out());
    pilot->play_destinations(c.destinations, 120);
    for (int i = 0; i < 60; ++i) {
      pilot->think();
      world.step();
    }
    if (c.scheme == 0 && c.level == 0) {
      // The wheel held a sixth of a turn to the right: its spoke leans with it.
      GameObject* wheel = world.find_path("Hub/Canvas/Panels/Controls/DrivingControls/Steers/Wheel", false);
      ASSERT_NE(wheel, nullptr);
      const Rect wr = UiSystem::of(world).screen_rect_of(*wheel);
      const float cx = (wr.x_min + wr.x_max) / 2, cy = (wr.y_min + wr.y_max) / 2, rad = wr.width() * 0.4f;
      input->touch_begin(5, cx, cy - rad);
      world.step();
      input->touch_move(5, cx + rad * 0.866f, cy - rad * 0.5f);
      world.step();
    }
    open();
    if (HasFatalFailure()) return;
    const FrameCapture& f = draw();
    input->touch_end(5, 0, 0);
    GameObject* w = world.find_path(std::string("Hub/Canvas/Panels/Controls/") + c.widget, false);
    ASSERT_NE(w, nullptr) << "the scheme's widget is on screen";
    const Rect r = UiSystem::of(world).screen_rect_of(*w);
    const uint8_t* p = f.pixel(int(r.x_min + r.width() * c.fx), int(r.y_min + r.height() * c.fy));
    EXPECT_GT(p[0] + p[1] + p[2], 3 * 110) << int(p[0]) << ", " << int(p[1]) << ", " << int(p[2]);
    for (const char* hud : {"Guide/Arrow", "Minimap/Player"})
      EXPECT_NE(world.find_path(std::string("Hub/Canvas/Panels/Controls/") + hud, false), nullptr) << hud;
    if (const char* dir = std::getenv("NR_SCREENSHOT_DIR")) {
      std::string why;
      ScreenshotWriter::write_png(std::string(dir) + "/gameplay_" + c.name + ".png", f, why);
    }
  }
}

}  // namespace
}  // namespace nr::game::test
