// Aim down the sights: the weapon holder's pose, its bob and the zoomed field of view.
#include "kits/fps/ironsights.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/time/time.h"
#include "kits/fps/camera_control.h"
#include "kits/fps/fps_player.h"
#include "kits/fps/fps_rigid_body_walker.h"
#include "kits/fps/fps_weapon.h"
#include "kits/fps/player_weapons.h"

namespace nr {

// Each frame update() picks a base pose from the current weapon, adds stance, climb and bob
// offsets to get target_, then eases the holder and the field of view toward their goals by one
// shared fraction. The holder and camera come from this component's own references first, then
// from the player's camera controller.
NR_REGISTER_COMPONENT(Ironsights)

GameObject* Ironsights::holder() const {
  if (GameObject* h = weaponObj.get()) return h;
  FPSPlayer* p = get_component<FPSPlayer>();
  CameraControl* cam = p ? p->CameraControlComponent.get() : nullptr;
  return cam ? cam->weaponObj.get() : nullptr;
}

Camera* Ironsights::view() const {
  if (Camera* c = camera.get()) return c;
  FPSPlayer* p = get_component<FPSPlayer>();
  CameraControl* cam = p ? p->CameraControlComponent.get() : nullptr;
  return cam ? cam->get_component<Camera>() : nullptr;
}

void Ironsights::start() {
  if (Camera* c = view()) default_fov_ = c->field_of_view;
}

void Ironsights::update() {
  const float dt = time().delta_time;
  // With time stopped, the pose, bob and zoom all stay where they are.
  if (dt <= 0) return;
  FPSPlayer* player = get_component<FPSPlayer>();
  FPSRigidBodyWalker* walker = player ? player->FPSWalkerComponent.get() : nullptr;
  PlayerWeapons* inv = player ? player->PlayerWeaponsComponent.get() : nullptr;
  FPSWeapon* weapon = inv ? inv->current_weapon() : nullptr;
  const WeaponPose pose = weapon ? weapon->pose() : WeaponPose{};
  const bool zoomed = player && player->zoomed;

  const bool moving = walker && walker->moving && walker->grounded;
  const bool sprinting = walker && walker->sprintActive && !walker->cancelSprint && !reloading;
  // Zoom wins over sprint, and a reload rules out the sprint pose.
  Vec3 target = zoomed ? pose.zoomed : sprinting ? pose.sprint : pose.unzoomed;
  if (!zoomed && walker) {
    if (walker->crouched || walker->prone) target.y += pose.crouch_y;
    if (moving) target.y += pose.walk_y;
  }
  target.y += climbMove * 0.25f;

  // The bob: a figure of eight while walking, wider while sprinting, slight down the sights.
  float bob_x = 0, bob_y = 0;
  if (moving) {
    // At 1.8 cycles per second a 0.1 s frame advances 0.18 of a cycle, or 0.27 while sprinting.
    bob_phase_ += dt * bob_speed * (sprinting ? 1.5f : 1.0f) * 6.2831853f;
    if (bob_phase_ > 6.2831853f) bob_phase_ -= 6.2831853f;
    const float amt = bob_amount * (zoomed ? 0.2f : 1.0f);
    bob_x = std::sin(bob_phase_) * amt * (sprinting ? pose.sprint_bob_x : pose.walk_bob_x);
    // The negated absolute cosine dips twice for each sideways swing and never lifts the weapon
    // above its pose.
    bob_y = -std::abs(std::cos(bob_phase_)) * amt * (sprinting ? pose.sprint_bob_y : pose.walk_bob_y);
  }
  // The exponential makes the easing independent of frame rate: at speed 10, a 0.1 s frame covers
  // about 63% of the way. A negative speed counts as 0 and freezes the motion.
  const float follow = 1 - std::exp(-std::max(0.0f, zoom_speed) * dt);
  dampOrg += (bob_x - dampOrg) * follow;
  const float strafe = walker ? walker->inputX : 0;
  side += (std::clamp(-strafe, -1.0f, 1.0f) * 0.05f - side) * follow;
  target_ = target + Vec3{dampOrg, bob_y, 0};

  if (GameObject* h = holder()) {
    Transform& t = h->transform();
    t.set_local_position(lerp(t.local_position(), target_, follow));
  }
  if (Camera* c = view()) {
    // A negative value means start() found no camera, so the normal field of view is taken here,
    // before zooming changes it.
    if (default_fov_ < 0) default_fov_ = c->field_of_view;
    const float fov = zoomed ? std::clamp(pose.zoom_fov, 5.0f, 170.0f) : default_fov_;
    c->field_of_view += (fov - c->field_of_view) * follow;
  }
}

}  // namespace nr
