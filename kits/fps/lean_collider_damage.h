// LeanColliderDamage: the collider the player leans out with (the movement controller's lean
// object). Shots that meet it hurt the player's character.
#pragma once

#include "engine/reflect/type_builder.h"
#include "kits/fps/damage_receiver.h"

namespace nr {

class FPSPlayer;

class LeanColliderDamage : public Component, public DamageReceiver {
  NR_COMPONENT(LeanColliderDamage, Component)
 public:
  NR_FIELD(Ref<FPSPlayer>, FPSPlayerComponent, "the character it belongs to (null: the nearest one above it)");

  static void reflect(TypeBuilder<LeanColliderDamage>& t);
  void awake() override;

  DamageKind damage_kind() const override { return DamageKind::lean_collider; }
  void ApplyDamage(const Damage& damage) override;
  void ApplyDamage(float damage);
};

}  // namespace nr
