// Camera: a viewpoint the window draws the scene from. The main camera is the first enabled
// camera (in the order cameras were enabled) on an active object tagged "MainCamera", as the
// common engine's main camera is; World::main_camera() finds that object by tag alone.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/reflect/type_builder.h"

namespace nr {

class World;

// On the player's first-person camera, the vehicle's chase camera, a staged scene's shot.
class Camera : public Component {
  NR_COMPONENT(Camera, Component)
 public:
  NR_FIELD(float, field_of_view, "vertical view angle in degrees") = 60;
  NR_FIELD(float, near_clip, "nearest distance drawn, in units (above 0)") = 0.3f;
  NR_FIELD(float, far_clip, "farthest distance drawn") = 1000;
  NR_FIELD(float, depth, "cameras draw in rising depth; the highest is drawn last, on top") = 0;
  NR_FIELD(Color, background, "the colour behind everything"){0.19f, 0.30f, 0.47f, 1};
  NR_FIELD(bool, orthographic, "draws without perspective") = false;
  NR_FIELD(float, orthographic_size, "half the view's height in units when orthographic") = 5;

  // The world's main camera, or null when no enabled camera is on an object tagged "MainCamera".
  static Camera* main(const World& world);
  // The world's enabled cameras, in drawing order (rising depth), into `out` (cleared first).
  static void enabled_cameras(const World& world, std::vector<Camera*>& out);
  bool is_main() const { return main(world()) == this; }

  ~Camera() override;
  void awake() override;
  void on_enable() override;
  void on_disable() override;

 private:
  static std::vector<Camera*>& enabled_list();
  void leave_list();
};

}  // namespace nr
