// Hit points and death of a character other than the player.
#include "kits/fps/character_damage.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "kits/fps/ai.h"

namespace nr {

// Takes hits until hitPoints runs out, then runs Die once: the AI is disabled, the dead body is
// placed and shown, and this object is deactivated now or after remove_delay. The positional
// ApplyDamage packs its values into a Damage and joins the same path.
NR_REGISTER_COMPONENT(CharacterDamage)

void CharacterDamage::reflect(TypeBuilder<CharacterDamage>& t) { t.op("RemoveBody", &CharacterDamage::RemoveBody); }

void CharacterDamage::awake() {
  if (!AIComponent) AIComponent = get_component<AI>();
}

void CharacterDamage::ApplyDamage(const Damage& damage) {
  // A NaN let through would stick in hitPoints, and since NaN <= 0 is false the character could no
  // longer die.
  if (dead_ || !std::isfinite(damage.amount)) return;
  hitPoints -= damage.amount;
  // A hit without an attacker, such as a blast, leaves the previous one on record.
  if (damage.attacker) last_attacker_ = damage.attacker;
  if (hitPoints <= 0) Die(damage);
}

void CharacterDamage::ApplyDamage(float damage, Vec3 attackDir, Vec3 attackerPos, GameObject* attacker, bool isPlayer,
                                  bool isExplosion, Rigidbody* hitBody, float bodyForce) {
  Damage d = Damage::of(damage, attackDir, attackerPos, attacker, isPlayer, isExplosion);
  d.hit_body = hitBody;
  d.body_force = bodyForce;
  ApplyDamage(d);
}

void CharacterDamage::Die(const Damage& damage) {
  // Set first, so hits landing during remove_delay cannot start a second death.
  dead_ = true;
  if (AI* ai = AIComponent.get()) ai->set_enabled(false);
  if (GameObject* body = dead_body.get()) {
    Transform& me = object().transform();
    body->transform().set_position_and_rotation(me.position(), me.rotation());
    body->set_active(true);
    // The body part that took the killing shot is thrown the way the shot went.
    if (Rigidbody* rb = damage.hit_body.get(); rb && damage.body_force > 0 && damage.attack_dir.is_finite())
      rb->add_force(damage.attack_dir.normalized() * damage.body_force, ForceMode::impulse);
  }
  // The delayed call finds RemoveBody by the name registered in reflect, so the two strings must
  // match.
  if (remove_delay > 0)
    invoke("RemoveBody", remove_delay);
  else
    RemoveBody();
}

void CharacterDamage::RemoveBody() { object().set_active(false); }

}  // namespace nr
