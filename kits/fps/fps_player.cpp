// The first-person character: hit points and damage.
#include "kits/fps/fps_player.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/time/time.h"
#include "kits/fps/camera_control.h"
#include "kits/fps/fps_rigid_body_walker.h"
#include "kits/fps/player_weapons.h"
#include "kits/fps/weapon_effects.h"

namespace nr {

NR_REGISTER_COMPONENT(FPSPlayer)

void FPSPlayer::reflect(TypeBuilder<FPSPlayer>& t) { t.op("UpdateHitTime", &FPSPlayer::UpdateHitTime); }

void FPSPlayer::awake() {
  if (!FPSWalkerComponent) FPSWalkerComponent = get_component<FPSRigidBodyWalker>();
  if (!WeaponEffectsComponent) WeaponEffectsComponent = get_component<WeaponEffects>();
}

void FPSPlayer::ApplyDamage(const Damage& damage) {
  // A broken amount (NaN from a zero division upstream) must not poison the hit points.
  if (dead_ || !std::isfinite(damage.amount)) return;
  hitPoints -= damage.amount;
  damage_time_ = time().time;
  last_attacker_ = damage.attacker;
  last_melee_ = damage.is_melee;
  ++hits_taken_;
  if (hitPoints <= 0) {
    dead_ = true;
    if (FPSRigidBodyWalker* walker = FPSWalkerComponent.get()) walker->set_enabled(false);
  }
}

void FPSPlayer::ApplyDamage(float damage, GameObject* attacker, bool isMeleeAttack) {
  Damage d;
  d.amount = damage;
  d.attacker = attacker;
  d.is_melee = isMeleeAttack;
  if (attacker) d.attacker_pos = attacker->transform().position();
  ApplyDamage(d);
}

void FPSPlayer::UpdateHitTime() { hit_time_ = time().time; }

}  // namespace nr
