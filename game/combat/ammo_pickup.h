// AmmoPickup: an ammunition crate the soldier takes by walking into it.
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"

namespace nr {
class PlayerWeapons;
}  // namespace nr

namespace nr::game {

class WeaponBehavior;

// In a scene: on a crate whose collider is a trigger. When a soldier (a body with an FPSPlayer)
// enters it, `rounds` (or, with 0, one magazine of the weapon) go into the reserve of the weapon
// in slot `weaponNumber`, up to that weapon's maxAmmo, and the crate is gone. A soldier whose
// weapon is missing or already full leaves the crate where it is.
class AmmoPickup : public Component {
  NR_COMPONENT(AmmoPickup, Component)
 public:
  NR_FIELD(int, weaponNumber, "the inventory slot whose reserve it fills") = 0;
  NR_FIELD(int, rounds, "rounds it holds (0: one magazine of that weapon)") = 0;

  void on_trigger_enter(Collider& other) override;

  // Hands the rounds to the weapon in the inventory; the rounds taken (0: none, the crate stays).
  int give(PlayerWeapons& inventory);
};

}  // namespace nr::game
