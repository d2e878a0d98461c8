// BodyPartDamage: one part of a character (head, chest, limb) with its own collider. Its hits
// go to the character's hit points, scaled by how hard the part is hit.
#pragma once

#include "engine/reflect/type_builder.h"
#include "kits/fps/damage_receiver.h"

namespace nr {

class CharacterDamage;

class BodyPartDamage : public Component, public DamageReceiver {
  NR_COMPONENT(BodyPartDamage, Component)
 public:
  NR_FIELD(Ref<CharacterDamage>, CharacterDamageComponent,
           "the character it belongs to (null: the nearest one above it)");
  NR_FIELD(float, damage_multiplier, "scales the hits on this part (a head might take 2)") = 1;

  void awake() override;

  DamageKind damage_kind() const override { return DamageKind::body_part; }
  void ApplyDamage(const Damage& damage) override;
  void ApplyDamage(float damage, Vec3 attackDir, Vec3 attackerPos, GameObject* attacker, bool isPlayer,
                   bool isExplosion);
};

}  // namespace nr
