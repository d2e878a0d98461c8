// The main menu in a window on SDL's offscreen video driver: it draws, the play button's area
// has the button's colour, a tap there runs its handler, and a drag of the sound slider stores
// the new volume.
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/ui/slider.h"
#include "engine/ui/ui_system.h"
#include "game/core/pref_keys.h"
#include "game/services/configuration_handler.h"
#include "window_fixture.h"

namespace nr::game::test {
namespace {

using GameplayWindowMenu = MenuWindowScene;

TEST_F(GameplayWindowMenu, DrawsThePlayButtonTapsItAndDragsTheSoundSlider) {
  prefs->set_int(keys::kConsent, 1);  // consent given before: the menu opens directly
  ASSERT_TRUE(world.scenes().load_now("MainMenu"));
  world.run_seconds(8);  // past the start-up loading overlay
  open();
  if (HasFatalFailure()) return;
  const FrameCapture& f = draw();
  ASSERT_EQ(f.width, 1280);

  GameObject* play = world.find_path("Menu/Panels/Main/Play", false);
  ASSERT_TRUE(play) << "the main panel is shown";
  UiSystem& ui = UiSystem::of(world);
  Rect r = ui.screen_rect_of(*play);
  const int cx = int((r.x_min + r.x_max) / 2), cy = int(r.y_min + (r.y_max - r.y_min) * 0.2f);
  const uint8_t* p = f.pixel(cx, cy);
  // The play button is drawn in the menu's accent colour (#e0a100), not the night background.
  EXPECT_GT(p[0], 150) << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
  EXPECT_GT(p[1], 90);
  EXPECT_LT(p[2], 90);

  // The sound slider of the settings panel: a player's drag stores the volume.
  GameObject* sounds = world.find_path("Menu/Panels/Settings/Window/Sounds", true);
  ASSERT_TRUE(sounds);
  world.find_path("Menu/Panels/Settings", true)->set_active(true);
  world.step();
  auto* slider = sounds->get_component<Slider>();
  ASSERT_TRUE(slider);
  EXPECT_TRUE(ui.drag_slider(*slider, 0.25f));
  world.step();
  EXPECT_NEAR(prefs->get_float(keys::kSoundVolume), 0.25f, 1e-4);
  EXPECT_EQ(prefs->get_int(keys::kStartSoundVolume), 1);
  world.find_path("Menu/Panels/Settings", true)->set_active(false);
  world.step();

  // A tap on the play button runs its handler: the mission selection is loaded.
  EXPECT_TRUE(ui.click({float(cx), float(cy)}));
  world.run_frames(2);
  EXPECT_EQ(world.scenes().active_name(), "MissionSelection");
}

}  // namespace
}  // namespace nr::game::test
