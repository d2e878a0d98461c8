// Level previews: the gameplay scene drawn from each level's start.
#include "app/level_previews.h"

#include <filesystem>

#include "app/game_app.h"
#include "engine/core/world.h"
#include "engine/device/device_runner.h"
#include "engine/device/picture_files.h"
#include "engine/log/log.h"
#include "engine/math/quat.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "game/menus/level_selection.h"
#include "game/missions/level_view.h"

namespace nr::app {

namespace {

// Takes a picture of each level with one world and one hidden window. For each level the gameplay
// scene is loaded again with that level chosen, a few frames are run, the view is moved to a new
// camera at the level's start, and the captured frame is shrunk to 320 by 180 and written. A level
// without a start or a picture that cannot be written is counted and the rest go on, but a scene
// that does not load ends the work at once.
constexpr int kLevels = 10;
constexpr int kWidth = 320, kHeight = 180;

// Hides the widgets and every camera, and puts a camera behind and above the level's start.
bool aim_at_start(World& world, int level) {
  GameObject* view = world.find_path("Levels/Level" + std::to_string(level), true);
  auto* lv = view ? view->get_component<game::LevelView>() : nullptr;
  GameObject* start = lv ? lv->StartingPoint.get() : nullptr;
  if (!start) {
    log::error("level {} has no starting point in the gameplay scene", level);
    return false;
  }
  // Used if the scene has no camera; otherwise the last camera found gives the background.
  Color sky{0.02f, 0.03f, 0.07f, 1};
  for (Camera* c : world.find_objects_of_type<Camera>(true)) {
    sky = c->background;
    c->set_enabled(false);
    // Losing the tag as well leaves the preview camera as the one tagged MainCamera.
    c->object().set_tag("Untagged");
  }
  for (Canvas* c : world.find_objects_of_type<Canvas>(true)) c->object().set_active(false);
  const Transform& t = start->transform();
  const float yaw = t.rotation().to_euler().y;
  GameObject& eye = world.create_object("PreviewCamera");
  eye.set_tag("MainCamera");
  // Ten units back along the start's forward, then 4.5 up: a start at the origin with forward (0,
  // 0, 1) puts the eye at (0, 4.5, -10). The rotation takes just the yaw, so a tilted start does
  // not tilt the picture.
  eye.transform().set_position(t.position() - t.forward() * 10.0f + Vec3{0, 4.5f, 0});
  eye.transform().set_rotation(Quat::euler(14, yaw, 0));
  auto& cam = eye.add_component<Camera>();
  cam.background = sky;
  cam.field_of_view = 60;
  cam.far_clip = 400;
  return true;
}

}  // namespace

int write_level_previews(GameApp& app, const std::string& folder) {
  World& world = app.world();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  DeviceOptions o;
  o.window.hidden = true;
  o.max_fps = 0;
  o.show_fps = false;
  DeviceRunner runner(world, std::move(o));
  std::string error;
  if (!runner.open(error)) {
    log::error("cannot open the window for the previews: {}", error);
    return 1;
  }
  int failed = 0;
  for (int n = 0; n < kLevels; ++n) {
    game::LevelSelection::levelSelected = n;
    if (!world.scenes().load_now("GamePlay")) return 1;
    world.run_frames(3);  // the level is chosen and placed on the first frames
    if (!aim_at_start(world, n)) {
      ++failed;
      continue;
    }
    // One frame is drawn with the new camera before the capture is asked for; the second frame is
    // the one captured.
    runner.frame();
    runner.capture_next_frame();
    runner.frame();
    const std::string path = folder + "/level" + std::to_string(n) + ".png";
    if (!ScreenshotWriter::write_png(path, PictureFiles::shrink(runner.captured(), kWidth, kHeight), error)) {
      log::error("preview of level {} not written: {}", n, error);
      ++failed;
      continue;
    }
    log::info("preview of level {} written to {}", n, path);
  }
  return failed == 0 ? 0 : 1;
}

}  // namespace nr::app
