// The lean collider passes its hits on to the player's character.
#include "kits/fps/lean_collider_damage.h"

#include "engine/core/game_object.h"
#include "kits/fps/fps_player.h"

namespace nr {

NR_REGISTER_COMPONENT(LeanColliderDamage)

void LeanColliderDamage::reflect(TypeBuilder<LeanColliderDamage>& t) {
  t.op("ApplyDamage", static_cast<void (LeanColliderDamage::*)(float)>(&LeanColliderDamage::ApplyDamage));
}

void LeanColliderDamage::awake() {
  if (!FPSPlayerComponent) FPSPlayerComponent = object().get_component_in_parent<FPSPlayer>(true);
}

void LeanColliderDamage::ApplyDamage(const Damage& damage) {
  // The lean collider passes the amount alone: the character is not told who shot.
  Damage d;
  d.amount = damage.amount;
  // A lean collider cut off from its character (a broken scene) takes the hit for nobody.
  if (FPSPlayer* player = FPSPlayerComponent.get()) player->ApplyDamage(d);
}

void LeanColliderDamage::ApplyDamage(float damage) {
  Damage d;
  d.amount = damage;
  ApplyDamage(d);
}

}  // namespace nr
