// The gameplay scene in a window on SDL's offscreen video driver (no display needed): once the
// opening has handed over, the frame shows the town from the car's chase camera with the car
// in view; Escape pauses and resumes. NR_SCREENSHOT_DIR keeps the frame as a PNG to look at.
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/device/event_pump.h"
#include "engine/device/screenshot_writer.h"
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

}  // namespace
}  // namespace nr::game::test
