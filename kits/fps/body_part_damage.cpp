// A body part passes its hits on to its character.
#include "kits/fps/body_part_damage.h"

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "kits/fps/character_damage.h"

namespace nr {

NR_REGISTER_COMPONENT(BodyPartDamage)

void BodyPartDamage::awake() {
  if (!CharacterDamageComponent) CharacterDamageComponent = object().get_component_in_parent<CharacterDamage>(true);
}

void BodyPartDamage::ApplyDamage(const Damage& damage) {
  CharacterDamage* character = CharacterDamageComponent.get();
  if (!character) return;  // a part cut off from its character takes the hit for nobody
  Damage d = damage;
  d.amount = damage.amount * damage_multiplier;
  // The part itself is what a killing shot throws.
  if (!d.hit_body) d.hit_body = get_component<Rigidbody>();
  character->ApplyDamage(d);
}

void BodyPartDamage::ApplyDamage(float damage, Vec3 attackDir, Vec3 attackerPos, GameObject* attacker, bool isPlayer,
                                 bool isExplosion) {
  ApplyDamage(Damage::of(damage, attackDir, attackerPos, attacker, isPlayer, isExplosion));
}

}  // namespace nr
