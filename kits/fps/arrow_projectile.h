// ArrowProjectile: a pooled projectile that flies as a rigid body and hurts what it strikes —
// the rocket. It stays hidden for visibleDelay seconds after launch (so it does not fill a close
// camera), hits on contact or when it reaches its range, hands its damage (damage plus
// damageAddAmt, the launcher's hold strength) to the first damage receiver of what it struck,
// shows an impact there, and goes back to its pool (objectPoolIndex). One that carries its own
// explosive (a rocket) stops there instead, and its explosive blasts and recycles it.
#pragma once

#include "engine/core/component.h"
#include "engine/math/vec3.h"
#include "engine/physics/layer_mask.h"
#include "engine/reflect/type_builder.h"

namespace nr {

class ArrowProjectile : public Component {
  NR_COMPONENT(ArrowProjectile, Component)
 public:
  NR_FIELD(float, damage, "damage of a strike") = 100;
  NR_FIELD(float, damageAdd, "damage a full-strength launch adds") = 0;
  NR_FIELD(float, damageAddAmt, "state: damage this flight adds") = 0;
  NR_FIELD(float, velFactor, "state: the launch's share of full strength") = 1;
  NR_FIELD(int, objectPoolIndex, "state: the pool it goes back to") = 0;
  NR_FIELD(float, visibleDelay, "state: seconds it stays hidden after launch") = 0;
  NR_FIELD(float, maxFlightTime, "seconds it flies before it bursts on its own") = 4;
  NR_FIELD(LayerMask, hitMask, "what it strikes") = LayerMask::default_raycast();

  static void reflect(TypeBuilder<ArrowProjectile>& t);
  // Starts a flight from where it stands.
  void InitializeProjectile();
  void fixed_update() override;
  void update() override;

  int strikes() const { return strikes_; }

 private:
  void finish(GameObject* struck, Vec3 point, Vec3 normal);
  double launched_ = -1;
  Vec3 last_{};
  bool flying_ = false;
  int strikes_ = 0;
};

}  // namespace nr
