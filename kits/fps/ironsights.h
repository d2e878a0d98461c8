// Ironsights: the soldier's aim-down-sights controller, on his character. Every frame it moves
// the weapon holder toward the pose of the weapon in hand — down the sights while zoomed, aside
// while sprinting, lower while crouched or walking, lower still while the weapon is put away for
// climbing (climbMove) — adds the walking bob, and narrows the camera's field of view to the
// weapon's zoom field of view while zoomed.
#pragma once

#include "engine/core/component.h"
#include "engine/math/vec3.h"
#include "engine/reflect/type_builder.h"

namespace nr {

class Camera;
class FPSPlayer;

class Ironsights : public Component {
  NR_COMPONENT(Ironsights, Component)
 public:
  NR_FIELD(bool, reloading, "state: a reload is under way") = false;
  NR_FIELD(float, climbMove, "state: how far the weapon is put away for climbing (0 none, below 0 lower)") = 0;
  NR_FIELD(float, side, "state: the sideways sway of the weapon") = 0;
  NR_FIELD(float, dampOrg, "state: the horizontal bob of the weapon now") = 0;
  NR_FIELD(Ref<GameObject>, weaponObj, "the weapon holder it moves (null: the camera controller's)");
  NR_FIELD(Ref<Camera>, camera, "the camera whose field of view zooms (null: the camera controller's)");
  NR_FIELD(float, zoom_speed, "how fast the weapon moves between poses (of the way per second)") = 10;
  NR_FIELD(float, bob_speed, "bob cycles per second while walking (half again while sprinting)") = 1.8f;
  NR_FIELD(float, bob_amount, "metres of bob at walking amount 1") = 0.006f;

  void start() override;
  void update() override;

  // Where the holder is heading this frame (local to the camera), for tests and tools.
  Vec3 target_position() const { return target_; }
  float default_fov() const { return default_fov_; }

 private:
  GameObject* holder() const;
  Camera* view() const;
  Vec3 target_{};
  float bob_phase_ = 0;
  float default_fov_ = -1;
};

}  // namespace nr
