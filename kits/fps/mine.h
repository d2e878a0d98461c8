// Mine: a buried charge. Damage sets it off: it hurts every damage receiver within
// blast_radius (less the farther away), pushes the rigid bodies there, shows its explosion and
// is gone. Other mines and explosive objects in the blast go off in turn.
//
// Scene data:
//   hitPoints 1
//   blast_radius 5, blast_damage 120 (at the centre), blast_force 600
//   blast_mask   layers the blast reaches (default: all)
//   explosion    an inactive object shown at the mine when it goes off (optional)
#pragma once

#include <vector>

#include "engine/physics/layer_mask.h"
#include "engine/reflect/type_builder.h"
#include "kits/fps/damage_receiver.h"

namespace nr {

class Collider;

class Mine : public Component, public DamageReceiver {
  NR_COMPONENT(Mine, Component)
 public:
  float hitPoints = 1;
  float blast_radius = 5;
  float blast_damage = 120;
  float blast_force = 600;
  LayerMask blast_mask = LayerMask::everything();
  Ref<GameObject> explosion;

  static void reflect(TypeBuilder<Mine>& t);

  DamageKind damage_kind() const override { return DamageKind::mine; }
  void ApplyDamage(const Damage& damage) override;
  void ApplyDamage(float damage);
  void Detonate();

  bool detonated() const { return detonated_; }

 private:
  bool detonated_ = false;
};

}  // namespace nr
