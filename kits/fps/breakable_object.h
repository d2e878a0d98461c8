// BreakableObject: a prop that breaks when shot enough — a crate, a bottle, a window. Broken, it
// disappears and its broken version (if any) takes its place.
#pragma once

#include "engine/reflect/type_builder.h"
#include "kits/fps/damage_receiver.h"

namespace nr {

class BreakableObject : public Component, public DamageReceiver {
  NR_COMPONENT(BreakableObject, Component)
 public:
  NR_FIELD(float, hitPoints, "damage that breaks it") = 20;
  NR_FIELD(Ref<GameObject>, broken_object, "an inactive object shown at its placement when it breaks (optional)");

  static void reflect(TypeBuilder<BreakableObject>& t);

  DamageKind damage_kind() const override { return DamageKind::breakable; }
  void ApplyDamage(const Damage& damage) override;
  void ApplyDamage(float damage);

  bool broken() const { return broken_; }

 private:
  bool broken_ = false;
};

}  // namespace nr
