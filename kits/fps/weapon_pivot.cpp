// Weapon sway: the weapon lags behind the view as it turns.
#include "kits/fps/weapon_pivot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/math/quat.h"
#include "engine/time/time.h"
#include "kits/fps/camera_control.h"
#include "kits/fps/fps_player.h"
#include "kits/fps/fps_weapon.h"
#include "kits/fps/player_weapons.h"

namespace nr {

// Each frame update() turns the view's change of heading and pitch into a push, adds it to the
// decayed animOffsetTarg, and pitches the weapon holder by the result's x. The last angles are
// kept between frames, so the first running frame only records them.
NR_REGISTER_COMPONENT(WeaponPivot)

namespace {
constexpr float kRadToDeg = 57.2957795f;
float wrap180(float a) {
  while (a > 180) a -= 360;
  while (a < -180) a += 360;
  return a;
}
}  // namespace

void WeaponPivot::update() {
  const float dt = time().delta_time;
  // A frame without elapsed time leaves the last angles alone, so a turn made meanwhile counts in
  // the next running frame.
  if (dt <= 0) return;
  CameraControl* cam = get_component<CameraControl>();
  const Vec3 f = object().transform().forward();
  const float yaw = std::atan2(f.x, f.z) * kRadToDeg;
  const float pitch = cam ? cam->pitch : -std::asin(std::clamp(f.y, -1.0f, 1.0f)) * kRadToDeg;
  // Heading jumps at the half turn: from 179 to -179 the raw difference is -358, which wraps to 2.
  float dyaw = seen_ ? wrap180(yaw - last_yaw_) : 0;
  float dpitch = seen_ ? pitch - last_pitch_ : 0;
  seen_ = true;
  last_yaw_ = yaw;
  last_pitch_ = pitch;

  float amount = sway_amount;
  if (cam)
    if (GameObject* player = cam->playerObj.get())
      if (auto* p = player->get_component<FPSPlayer>())
        if (PlayerWeapons* inv = p->PlayerWeaponsComponent.get())
          if (FPSWeapon* w = inv->current_weapon()) {
            const WeaponPose pose = w->pose();
            amount *= p->zoomed ? pose.sway_zoomed : pose.sway_unzoomed;
          }
  // std::clamp needs its low bound no higher than its high one, so a negative max_sway becomes 0,
  // which means no sway.
  const float m = std::max(0.0f, max_sway);
  const Vec3 push{std::clamp(-dpitch * amount, -m, m), std::clamp(-dyaw * amount, -m, m),
                  std::clamp(dyaw * amount * 1.5f, -m, m)};
  // The exponential makes the decay independent of frame rate: at speed 8, 0.1 s leaves exp(-0.8),
  // about 0.45 of the offset.
  const float back = std::exp(-std::max(0.0f, return_speed) * dt);
  Vec3 off = animOffsetTarg * back + push;
  off = {std::clamp(off.x, -m, m), std::clamp(off.y, -m, m), std::clamp(off.z, -m, m)};
  // NaN passes through clamp, and since each offset builds on the last one it would never leave
  // again.
  if (!off.is_finite()) off = {};
  animOffsetTarg = off;

  GameObject* holder = weaponObj.get();
  if (!holder && cam) holder = cam->weaponObj.get();
  if (holder) holder->transform().set_local_rotation(Quat::euler(animOffsetTarg.x, 0, 0));
}

}  // namespace nr
