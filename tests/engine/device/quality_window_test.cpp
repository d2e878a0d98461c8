// The quality settings and the screen settings in a real window (SDL's offscreen driver): the
// level's fog, draw distance and particle budget in the scene's view; anti-aliasing as the
// multisample count of the window's surface, read back from the driver; the swap interval; the
// textures' anisotropic filter; the window's size on request.
#include <SDL.h>

#include "device_fixture.h"
#include "engine/device/sdl_window.h"
#include "engine/device/ui_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/quality_settings.h"
#include "engine/render/screen_settings.h"
#include "engine/ui/button.h"

namespace nr::test {
namespace {

class QualityWindow : public DeviceFixture {
 protected:
  void SetUp() override {
    DeviceFixture::SetUp();
    quality = &QualitySettings::of(world);
  }
  // Particles of one colour in front of the camera, which looks at the car.
  void add_particles(int n) {
    GameObject& o = world.create_object("Sparks");
    o.transform().set_position({0, 1, -2});
    auto& e = o.add_component<ParticleEmitter>();
    e.play_on_awake = false;
    e.max_particles = n;
    e.lifetime = 100;
    e.start_speed = 0;
    e.start_color = {1, 0, 1, 1};
    e.emit(n);
  }
  int particles_drawn() const {
    int n = 0;
    const SceneDrawList& l = runner->scene_list();
    for (const auto* items : {&l.opaque, &l.transparent})
      for (const SceneItem& it : *items) n += it.emission.r == 1 && it.emission.g == 0 && it.emission.b == 1;
    return n;
  }
  QualitySettings* quality = nullptr;
  log::LogCapture logs;
};

TEST_F(QualityWindow, EachLevelSetsTheFogTheDrawDistanceAndTheParticlesDrawn) {
  add_particles(2000);
  quality->set_anti_aliasing(0);
  open();
  for (int level = 0; level < quality->level_count(); ++level) {
    quality->set_quality_level(level);
    // The same surface and sampling throughout: each new one costs the software driver a
    // window or its shaders again.
    quality->set_anti_aliasing(0);
    quality->set_anisotropic_filtering(AnisotropicFiltering::disable);
    runner->frame();
    const QualityLevel& q = quality->levels()[size_t(level)];
    const SceneView& v = runner->scene_list().view;
    EXPECT_FLOAT_EQ(v.fog_end, std::min(q.fog_distance, q.draw_distance)) << q.name;
    EXPECT_LT(v.fog_start, v.fog_end) << q.name;
    EXPECT_EQ(particles_drawn(), std::min(q.particle_count, 2000)) << q.name;
  }
  // Fog and far plane: the low levels see less of the town.
  quality->set_quality_level(0);
  runner->frame();
  const Vec3 far = (runner->scene_list().view.projection * runner->scene_list().view.view).transform_point({0, 0, 150});
  EXPECT_GT(far.z, 1.0f) << "150 units ahead is past the far plane at the lowest level";
}

TEST_F(QualityWindow, AntiAliasingIsTheMultisampleCountOfTheWindowsSurface) {
  quality->set_anti_aliasing(0);
  open();
  EXPECT_EQ(runner->window()->samples(), 0);
  // The offscreen driver offers surfaces of 4 samples at most, and gives 4 for 2.
  struct Case {
    int asked, least, most;
  } cases[] = {{4, 4, 4}, {2, 2, 4}, {8, 4, 8}, {0, 0, 0}};
  for (const Case& c : cases) {
    quality->set_anti_aliasing(c.asked);
    const FrameCapture& f = frame_captured();
    EXPECT_EQ(runner->window()->requested_samples(), c.asked);
    EXPECT_GE(runner->window()->samples(), c.least) << c.asked;
    EXPECT_LE(runner->window()->samples(), c.most) << c.asked;
    EXPECT_EQ(f.width, 1280) << "the reopened window keeps its size and draws";
    // Not blank: the scene and the widgets are drawn on the new surface.
    int drawn = 0;
    for (int y = 0; y < f.height; y += 16)
      for (int x = 0; x < f.width; x += 16) drawn += f.pixel(x, y)[0] + f.pixel(x, y)[1] > 60;
    EXPECT_GT(drawn, 50) << c.asked;
  }
}

// Escape's two buttons, told to the runner before its window opened, still answer Escape once a
// change of anti-aliasing has made the window again: the pause button in play, the resume button
// while the pause button is away.
TEST_F(QualityWindow, EscapeStillPausesAndResumesAfterTheWindowIsMadeAgain) {
  quality->set_anti_aliasing(0);
  runner = std::make_unique<DeviceRunner>(world, quiet_options());
  Button* pause = world.find_path("Canvas/PauseButton", true)->get_component<Button>();
  Button* resume = world.find_path("Canvas/PlayButton", true)->get_component<Button>();
  runner->set_pause_button([&]() -> Button* { return pause; });
  runner->set_resume_button([&]() -> Button* { return resume; });
  std::string error;
  ASSERT_TRUE(runner->open(error)) << error;
  for (int samples : {4, 0}) {
    SCOPED_TRACE(samples);
    quality->set_anti_aliasing(samples);
    runner->frame();
    ASSERT_EQ(runner->window()->requested_samples(), samples) << "the window was made again";
    const int pauses = probe->pauses, clicks = probe->clicks;
    auto escape_with_pause_button = [&](bool shown) {
      pause->object().set_active(shown);
      runner->frame();
      key(SDLK_ESCAPE, true);
      key(SDLK_ESCAPE, false);
      runner->frame();
    };
    escape_with_pause_button(true);
    EXPECT_EQ(probe->pauses, pauses + 1) << "Escape in play";
    escape_with_pause_button(false);
    EXPECT_EQ(probe->clicks, clicks + 1) << "Escape while paused";
  }
}

TEST_F(QualityWindow, TheVsyncCountIsTheSwapIntervalAndARefusedOneStaysTheDrivers) {
  open();
  for (int count : {0, 1, 2, 0}) {
    quality->set_vsync_count(count);
    runner->frame();
    EXPECT_EQ(runner->window()->swap_interval(), count);
  }
  quality->set_vsync_count(2);
  runner->frame();
  // Adaptive sync is one the offscreen driver refuses: logged, and the interval stays 2.
  EXPECT_FALSE(runner->window()->set_swap_interval(-1));
  EXPECT_EQ(runner->window()->swap_interval(), 2);
  EXPECT_TRUE(logs.contains("refuses a swap interval of -1"));
}

TEST_F(QualityWindow, AnisotropicFilteringSetsEveryTexturesFilter) {
  open();
  UiRenderer& ui = *runner->ui_renderer();
  if (ui.max_anisotropy() <= 1) GTEST_SKIP() << "the driver has no anisotropic filtering";
  struct Case {
    AnisotropicFiltering a;
    float expected;
  } cases[] = {{AnisotropicFiltering::disable, 1},
               {AnisotropicFiltering::enable, std::min(4.0f, ui.max_anisotropy())},
               {AnisotropicFiltering::force_enable, ui.max_anisotropy()}};
  for (const Case& c : cases) {
    quality->set_anisotropic_filtering(c.a);
    runner->frame();
    for (int slot : {UiGeometry::kText, UiGeometry::kSprites, UiGeometry::kTextureCount - 1})
      EXPECT_FLOAT_EQ(ui.texture_anisotropy(slot), c.expected) << int(c.a) << " slot " << slot;
  }
}

TEST_F(QualityWindow, ScreenSettingsResizeTheWindowAndRefuseSizesOutOfRange) {
  open();
  runner->frame();
  ScreenSettings& screen = ScreenSettings::of(world);
  EXPECT_FALSE(screen.set_resolution(100, 100, false));
  EXPECT_FALSE(screen.set_resolution(10000, 720, false));
  ASSERT_TRUE(screen.set_resolution(960, 540, false));
  runner->frame();
  const FrameCapture& f = frame_captured();
  EXPECT_EQ(f.width, 960);
  EXPECT_EQ(f.height, 540);
}

}  // namespace
}  // namespace nr::test
