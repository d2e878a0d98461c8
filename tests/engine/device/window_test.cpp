// The game in a window, on SDL's offscreen video driver: what is drawn, and what the player's
// mouse, keys and focus do.
#include <SDL.h>

#include <array>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "device_fixture.h"
#include "engine/device/sdl_window.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"

namespace nr::test {
namespace {

bool near_colour(const uint8_t* px, Color c, int tolerance = 3) {
  return std::abs(int(px[0]) - int(std::lround(c.r * 255))) <= tolerance &&
         std::abs(int(px[1]) - int(std::lround(c.g * 255))) <= tolerance &&
         std::abs(int(px[2]) - int(std::lround(c.b * 255))) <= tolerance;
}

TEST_F(DeviceFixture, SceneRendersWithTheVehicleInView) {
  open();
  const FrameCapture& f = frame_captured();
  ASSERT_EQ(f.width, 1280);
  ASSERT_EQ(f.height, 720);
  // Not blank: most of the screen is scene, not the sky behind it.
  const Color sky{0.02f, 0.03f, 0.08f, 1};
  int scene_pixels = 0;
  for (int y = 0; y < f.height; y += 4)
    for (int x = 0; x < f.width; x += 4) scene_pixels += near_colour(f.pixel(x, y), sky, 2) ? 0 : 1;
  EXPECT_GT(scene_pixels, (f.width / 4) * (f.height / 4) / 3);

  // The car's front, where the camera projects it, in its red.
  const SceneDrawList& list = runner->scene_list();
  const Vec3 ndc = (list.view.projection * list.view.view).transform_point({0, 0.5f, -2.1f});
  const int x = int((ndc.x * 0.5f + 0.5f) * float(f.width)), y = int((0.5f - ndc.y * 0.5f) * float(f.height));
  ASSERT_TRUE(x >= 0 && x < f.width && y >= 0 && y < f.height) << x << "," << y;
  const uint8_t* car = f.pixel(x, y);
  EXPECT_GT(car[0], 90);
  EXPECT_GT(car[0], 3 * car[1]);
  EXPECT_GT(car[0], 3 * car[2]);
}

TEST_F(DeviceFixture, PlayButtonAreaHasTheButtonsColour) {
  open();
  const FrameCapture& f = frame_captured();
  // Left of the label, inside the button (260 x 70 units at the bottom centre, scale 1).
  const Vec2 c = centre_of("Canvas/PlayButton");
  EXPECT_TRUE(near_colour(f.pixel(int(c.x) - 110, int(c.y)), {0.1f, 0.6f, 0.3f, 1}))
      << int(f.pixel(int(c.x) - 110, int(c.y))[0]) << " " << int(f.pixel(int(c.x) - 110, int(c.y))[1]);
  // The label is drawn over it in white.
  int white = 0;
  for (int dx = -40; dx <= 40; ++dx) white += f.pixel(int(c.x) + dx, int(c.y))[2] > 200 ? 1 : 0;
  EXPECT_GT(white, 5);
}

TEST_F(DeviceFixture, ButtonsShowTheirPressedAndDisabledLooks) {
  open();
  runner->frame();
  const Vec2 c = centre_of("Canvas/PlayButton");
  const int x = int(c.x) - 110, y = int(c.y);
  const Color normal{0.1f, 0.6f, 0.3f, 1};
  const float k = 200 / 255.0f;  // the pressed and disabled tints
  auto sample = [&] {
    const uint8_t* p = frame_captured().pixel(x, y);
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  mouse_button(true, {float(x), float(y)});
  runner->frame();
  const auto pressed = sample();
  EXPECT_TRUE(near_colour(frame_captured().pixel(x, y), {normal.r * k, normal.g * k, normal.b * k, 1}))
      << pressed[0] << " " << pressed[1] << " " << pressed[2];
  mouse_button(false, {float(x), float(y)});
  mouse_move({640, 300});
  runner->frame();

  // Disabled: the tint's colour at half opacity over what lies behind the button.
  GameObject& button = *world.find_path("Canvas/PlayButton", true);
  button.set_active(false);
  const auto behind = sample();
  button.set_active(true);
  button.get_component<Button>()->set_interactable(false);
  const auto disabled = sample();
  const float a = 128 / 255.0f;
  const float expect[3] = {normal.r * k, normal.g * k, normal.b * k};
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(disabled[i], expect[i] * 255 * a + behind[i] * (1 - a), 3) << i;
}

TEST_F(DeviceFixture, ClickOnTheButtonRunsItsHandlerAndMissesFireTheGame) {
  open();
  runner->frame();
  const Vec2 play = centre_of("Canvas/PlayButton");
  mouse_move(play);
  mouse_button(true, play);
  mouse_button(false, play);
  runner->frame();
  EXPECT_EQ(probe->clicks, 1);
  EXPECT_FALSE(input->pointer_down());  // the widget took the press

  // A press that slides off the button before the release is no click.
  mouse_button(true, play);
  mouse_move({play.x, play.y - 300});
  mouse_button(false, {play.x, play.y - 300});
  runner->frame();
  EXPECT_EQ(probe->clicks, 1);

  // A press on the scene, away from every widget, is the game's pointer (fire).
  mouse_button(true, {640, 300});
  runner->frame();
  EXPECT_TRUE(input->pointer_held());
  EXPECT_TRUE(input->button("Fire"));
  mouse_button(false, {640, 300});
  runner->frame();
  EXPECT_FALSE(input->pointer_held());
  EXPECT_EQ(probe->clicks, 1);
}

TEST_F(DeviceFixture, SliderDragChangesTheValue) {
  open();
  runner->frame();
  auto& slider = *world.find_path("Canvas/Volume", true)->get_component<Slider>();
  const Rect track = UiSystem::of(world).screen_rect_of(*world.find_path("Canvas/Volume/HandleArea", true));
  const float y = (track.y_min + track.y_max) * 0.5f;
  mouse_button(true, {track.x_min + track.width() * 0.25f, y});
  runner->frame();
  EXPECT_NEAR(slider.value(), 0.25f, 0.02f);
  mouse_move({track.x_min + track.width() * 0.9f, y});
  runner->frame();
  mouse_button(false, {track.x_min + track.width() * 0.9f, y});
  runner->frame();
  EXPECT_NEAR(slider.value(), 0.9f, 0.02f);
  ASSERT_GE(probe->volumes.size(), 2u);
  EXPECT_FLOAT_EQ(probe->volumes.back(), slider.value());

  // The drawn fill follows: its right end is at the value.
  const Rect fill = UiSystem::of(world).screen_rect_of(*world.find_path("Canvas/Volume/FillArea/Fill", true));
  const Rect area = UiSystem::of(world).screen_rect_of(*world.find_path("Canvas/Volume/FillArea", true));
  EXPECT_NEAR(fill.x_max, area.x_min + area.width() * 0.9f, 2.0f);
}

// Escape taps the level's pause button only while it is on screen and takes a tap.
TEST_F(DeviceFixture, EscapePressesThePauseButtonOnlyWhenItCouldBeTapped) {
  struct Case {
    const char* name;
    bool hooked, interactable, briefing, active;
    int pauses;
  } cases[] = {
      {"on screen", true, true, false, true, 1},
      {"no pause button in this scene", false, true, false, true, 0},
      {"not interactable (a result panel's state)", true, false, false, true, 0},
      {"covered by the briefing", true, true, true, true, 0},
      {"hidden", true, true, false, false, 0},
  };
  open();
  Button* pause = world.find_path("Canvas/PauseButton", true)->get_component<Button>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    probe->pauses = 0;
    runner->set_pause_button([&, c]() -> Button* { return c.hooked ? pause : nullptr; });
    pause->set_interactable(c.interactable);
    world.find_path("Canvas/Briefing", true)->set_active(c.briefing);
    pause->object().set_active(c.active);
    runner->frame();
    key(SDLK_ESCAPE, true);
    key(SDLK_ESCAPE, false);
    runner->frame();
    EXPECT_EQ(probe->pauses, c.pauses);
    EXPECT_FALSE(input->key("Escape"));  // never a key of the game
  }
}

TEST_F(DeviceFixture, KeysDriveTheControlsAndFocusLossSuspends) {
  open();
  runner->frame();
  key(SDLK_w, true);
  runner->frame();
  EXPECT_TRUE(input->key("W"));
  EXPECT_GT(input->axis("Throttle"), 0.5f);

  const int64_t frames = world.time().frame_count;
  const double time = world.time().time;
  window_event(SDL_WINDOWEVENT_FOCUS_LOST);
  for (int i = 0; i < 3; ++i) runner->frame();
  EXPECT_TRUE(runner->events()->suspended());
  EXPECT_EQ(world.time().frame_count, frames);

  window_event(SDL_WINDOWEVENT_FOCUS_GAINED);
  runner->frame();
  EXPECT_FALSE(runner->events()->suspended());
  EXPECT_EQ(world.time().frame_count, frames + 1);
  // It resumes where it was: one frame on, and the key held when focus went is let go.
  EXPECT_NEAR(world.time().time, time + 1.0 / 60, 1e-6);
  EXPECT_FALSE(input->key("W"));
  EXPECT_FLOAT_EQ(input->axis("Throttle"), 0.0f);
}

TEST_F(DeviceFixture, ScreenshotWritesThePngOfThatTimeAndEnds) {
  const std::string path = (std::filesystem::temp_directory_path() / "nr_device_shot.png").string();
  std::filesystem::remove(path);
  DeviceOptions o = quiet_options();
  o.screenshot = path;
  o.screenshot_at = 0.25;
  runner = std::make_unique<DeviceRunner>(world, o);
  EXPECT_EQ(runner->run(), 0);
  EXPECT_TRUE(runner->screenshot_written());
  EXPECT_GE(world.time().time, 0.25 - 1e-9);
  EXPECT_LT(world.time().time, 0.25 + 1.0 / 60);

  std::ifstream in(path, std::ios::binary);
  unsigned char head[24] = {};
  in.read(reinterpret_cast<char*>(head), sizeof head);
  ASSERT_TRUE(in) << path;
  EXPECT_EQ(0, std::memcmp(head, "\x89PNG\r\n\x1a\n", 8));
  auto be32 = [&](int at) { return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3]; };
  EXPECT_EQ(be32(16), 1280);
  EXPECT_EQ(be32(20), 720);
}

TEST_F(DeviceFixture, ScreenshotToAPlaceThatCannotBeWrittenFails) {
  DeviceOptions o = quiet_options();
  o.screenshot = "/nonexistent-folder/shot.png";
  runner = std::make_unique<DeviceRunner>(world, o);
  log::LogCapture logs;
  EXPECT_EQ(runner->run(), 1);
  EXPECT_FALSE(runner->screenshot_written());
  EXPECT_TRUE(logs.contains("screenshot not written"));
}

}  // namespace
}  // namespace nr::test

namespace nr::test {
namespace {

TEST_F(DeviceFixture, AResizedWindowDrawsAtItsNewSizeWithTheCanvasScaled) {
  open();
  runner->frame();
  runner->window()->set_size(960, 540);
  const FrameCapture& f = frame_captured();
  EXPECT_EQ(f.width, 960);
  EXPECT_EQ(f.height, 540);
  EXPECT_EQ(UiSystem::of(world).screen_size(), Vec2(960, 540));
  // The 1280 x 720 canvas at three quarters: the play button keeps its place and colour.
  const Rect r = UiSystem::of(world).screen_rect_of(*world.find_path("Canvas/PlayButton", true));
  EXPECT_NEAR(r.width(), 260 * 0.75f, 0.5f);
  EXPECT_TRUE(near_colour(f.pixel(int(r.x_min) + 8, int((r.y_min + r.y_max) / 2)), {0.1f, 0.6f, 0.3f, 1}));
}

}  // namespace
}  // namespace nr::test
