// FallingTarget: a shooting-range target on a hinge. Enough damage knocks it flat (it tips back
// about its own x axis); it stands up again after reset_time seconds (0: it stays down).
#pragma once

#include "engine/math/quat.h"
#include "engine/reflect/type_builder.h"
#include "kits/fps/damage_receiver.h"

namespace nr {

class FallingTarget : public Component, public DamageReceiver {
  NR_COMPONENT(FallingTarget, Component)
 public:
  NR_FIELD(float, hitPoints, "what it takes to knock it down (restored when it stands up)") = 30;
  NR_FIELD(float, fall_time, "seconds the fall (and the rise) takes") = 0.25f;
  NR_FIELD(float, reset_time, "seconds until it stands up again (0: it stays down)") = 3;

  static void reflect(TypeBuilder<FallingTarget>& t);
  void awake() override;

  DamageKind damage_kind() const override { return DamageKind::falling_target; }
  void ApplyDamage(const Damage& damage) override;
  void ApplyDamage(float damage);

  bool fallen() const { return fallen_; }
  int times_knocked_down() const { return knocked_; }

 private:
  Sequence Fall();
  Sequence Tip(Quat from, Quat to);
  float initial_hit_points_ = 0;
  Quat upright_{};
  bool fallen_ = false;
  int knocked_ = 0;
};

}  // namespace nr
