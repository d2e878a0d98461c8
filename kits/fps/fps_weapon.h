// FPSWeapon: what the first-person kit asks of a weapon in the soldier's inventory. The game's
// weapon component implements it; the kit never sees the game's own types. The inventory draws
// a weapon and aborts its throw through it, and the sights, sway and bob read the weapon's pose
// tuning from it; the reload the movement controller asks for goes by the named operation
// "CheckForReload".
#pragma once

#include "engine/math/vec3.h"

namespace nr {

class GameObject;

// The weapon's tuning the kit's sights, pivot and sway read (positions of the weapon holder,
// local to the camera; field of view while zoomed).
struct WeaponPose {
  Vec3 unzoomed{-0.02f, 0.0127f, 0};
  Vec3 zoomed{-0.07f, 0.032f, 0};
  Vec3 sprint{0.075f, 0.0075f, 0};
  float crouch_y = -0.005f;
  float walk_y = -0.008f;
  float zoom_fov = 55;
  bool can_zoom = true;
  float sway_unzoomed = 1;
  float sway_zoomed = 1;
  float idle_sway = 1;
  float walk_bob_x = 1, walk_bob_y = 1;
  float sprint_bob_x = 1, sprint_bob_y = 1;
};

class FPSWeapon {
 public:
  virtual ~FPSWeapon() = default;
  // Drawn: the inventory's select-weapon sequence calls it as the weapon is shown.
  virtual void InitializeWeapon() = 0;
  // The inventory aborts a throw (a weapon switch, the soldier's death).
  virtual void CancelWeaponPull() = 0;
  // The weapon is drawn right after an off-hand throw (a shorter draw, no ready sound).
  virtual void set_offhand_throw(bool on) = 0;
  // The inventory's slot number of the weapon.
  virtual int weapon_number() const = 0;
  // Whether next / previous weapon may land on it (carried and cycle-selectable).
  virtual bool cycle_selectable() const = 0;
  // Whether it has anything to use (bullets in the clip or the reserve; a melee weapon always).
  virtual bool has_ammo() const = 0;
  virtual WeaponPose pose() const = 0;

  // The weapon on `object` (its first component that is one), or null.
  static FPSWeapon* on(const GameObject& object);
};

}  // namespace nr
