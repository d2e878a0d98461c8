// AmmoPickup: a magazine into the reserve of the crate's weapon.
#include "game/combat/ammo_pickup.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/combat/weapon_behavior.h"
#include "kits/fps/fps_player.h"
#include "kits/fps/player_weapons.h"

namespace nr::game {

NR_REGISTER_COMPONENT(AmmoPickup)

int AmmoPickup::give(PlayerWeapons& inventory) {
  if (weaponNumber < 0 || size_t(weaponNumber) >= inventory.weaponOrder.size()) return 0;
  GameObject* slot = inventory.weaponOrder[size_t(weaponNumber)].get();
  WeaponBehavior* weapon = slot ? slot->get_component<WeaponBehavior>() : nullptr;
  if (!weapon) return 0;
  const int offered = rounds > 0 ? rounds : std::max(weapon->bulletsPerClip, 0);
  // A weapon whose reserve is already over its cap keeps it; the crate adds nothing then.
  const int room = std::max(weapon->maxAmmo - weapon->ammo, 0);
  const int taken = std::min(offered, room);
  weapon->ammo += taken;
  return taken;
}

void AmmoPickup::on_trigger_enter(Collider& other) {
  if (object().destroy_pending()) return;  // taken by another collider of the same step
  GameObject* body = &other.object();
  if (Rigidbody* rb = other.attached_rigidbody()) body = &rb->object();
  FPSPlayer* soldier = body->get_component<FPSPlayer>();
  if (!soldier || !soldier->PlayerWeaponsComponent) return;
  if (give(*soldier->PlayerWeaponsComponent) == 0) return;
  world().destroy(object());
}

}  // namespace nr::game
