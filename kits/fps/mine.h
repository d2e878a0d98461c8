// Mine: a buried charge. Damage sets it off: it hurts every damage receiver within
// blast_radius (less the farther away), pushes the rigid bodies there, shows its explosion and
// is gone. Other mines and explosive objects in the blast go off in turn.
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
  NR_FIELD(float, hitPoints, "damage that sets it off") = 1;
  NR_FIELD(float, blast_radius, "how far the blast reaches") = 5;
  NR_FIELD(float, blast_damage, "damage at the centre, less farther away") = 120;
  NR_FIELD(float, blast_force, "how hard the blast pushes rigid bodies") = 600;
  NR_FIELD(LayerMask, blast_mask, "layers the blast reaches (default: all)") = LayerMask::everything();
  NR_FIELD(Ref<GameObject>, explosion, "an inactive object shown at the mine when it goes off (optional)");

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
