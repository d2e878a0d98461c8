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
//   field_of_view      vertical view angle in degrees (1..179)
//   near_clip          nearest distance drawn, in units (above 0)
//   far_clip           farthest distance drawn (beyond near_clip)
//   depth              cameras draw in rising depth; the highest is drawn last, on top
//   background         the colour behind everything
//   orthographic       draw without perspective, orthographic_size units half-height
class Camera : public Component {
  NR_COMPONENT(Camera, Component)
 public:
  float field_of_view = 60;
  float near_clip = 0.3f;
  float far_clip = 1000;
  float depth = 0;
  Color background{0.19f, 0.30f, 0.47f, 1};
  bool orthographic = false;
  float orthographic_size = 5;

  static void reflect(TypeBuilder<Camera>& t);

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
