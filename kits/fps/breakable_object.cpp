// A prop that breaks when shot enough.
#include "kits/fps/breakable_object.h"

#include <cmath>

#include "engine/core/game_object.h"

namespace nr {

// Counts hits down from hitPoints and, at zero or below, swaps the prop for its broken version a
// single time. The float form wraps its value in a Damage, so both share the same checks.
NR_REGISTER_COMPONENT(BreakableObject)

void BreakableObject::reflect(TypeBuilder<BreakableObject>& t) {
  t.op("ApplyDamage", static_cast<void (BreakableObject::*)(float)>(&BreakableObject::ApplyDamage));
}

void BreakableObject::ApplyDamage(const Damage& damage) {
  // A NaN would turn hitPoints into NaN, fail the test above zero and break the prop at once.
  if (broken_ || !std::isfinite(damage.amount)) return;
  hitPoints -= damage.amount;
  if (hitPoints > 0) return;
  broken_ = true;
  if (GameObject* pieces = broken_object.get()) {
    Transform& me = object().transform();
    pieces->transform().set_position_and_rotation(me.position(), me.rotation());
    pieces->set_active(true);
  }
  object().set_active(false);
}

void BreakableObject::ApplyDamage(float damage) {
  Damage d;
  d.amount = damage;
  ApplyDamage(d);
}

}  // namespace nr
