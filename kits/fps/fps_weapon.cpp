// Finding the weapon on an inventory slot.
#include "kits/fps/fps_weapon.h"

#include "engine/core/game_object.h"

namespace nr {

FPSWeapon* FPSWeapon::on(const GameObject& object) {
  for (auto& c : object.components())
    if (auto* w = dynamic_cast<FPSWeapon*>(c.get()); w && c->can_react()) return w;
  return nullptr;
}

}  // namespace nr
