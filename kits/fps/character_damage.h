// CharacterDamage: the hit points of a character other than the player — an enemy, a hostage.
// At no hit points left it dies: its AI stops, its dead body (if any) takes its place, and it
// disappears after remove_delay seconds.
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"
#include "kits/fps/damage_receiver.h"

namespace nr {

class AI;

class CharacterDamage : public Component, public DamageReceiver {
  NR_COMPONENT(CharacterDamage, Component)
 public:
  NR_FIELD(float, hitPoints, "hit points; at none left it dies") = 100;
  NR_FIELD(Ref<AI>, AIComponent,
           "its AI (null: the one on this object); shots of the player hurt it only while that AI is enabled");
  NR_FIELD(Ref<GameObject>, dead_body, "an inactive object shown at its placement when it dies (optional)");
  NR_FIELD(float, remove_delay, "seconds from death until it disappears") = 0;

  static void reflect(TypeBuilder<CharacterDamage>& t);
  void awake() override;

  DamageKind damage_kind() const override { return DamageKind::character; }
  void ApplyDamage(const Damage& damage) override;
  void ApplyDamage(float damage, Vec3 attackDir, Vec3 attackerPos, GameObject* attacker, bool isPlayer,
                   bool isExplosion, Rigidbody* hitBody, float bodyForce);

  bool dead() const { return dead_; }
  GameObject* last_attacker() const { return last_attacker_.get(); }
  void RemoveBody();

 private:
  void Die(const Damage& damage);
  bool dead_ = false;
  Ref<GameObject> last_attacker_;
};

}  // namespace nr
