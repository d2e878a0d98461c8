// FPSPlayer: the on-foot soldier's character: his hit points and the links to the rest of the
// first-person kit on him. Shots and blasts hurt him through ApplyDamage; at no hit points left
// he is dead and his movement stops.
//
// Scene data:
//   hitPoints 100, maximumHitPoints 100
//   zoomed, canBackstab (false), showAmmo (true): state the weapons read
//   FPSWalkerComponent       his movement controller (null: the one on this object)
//   PlayerWeaponsComponent   his weapon inventory (under the first-person camera)
//   WeaponEffectsComponent   the impact-effects service (null: the one on this object)
//   CameraControlComponent   the camera controller of the first-person camera
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"
#include "kits/fps/damage_receiver.h"

namespace nr {

class FPSRigidBodyWalker;
class PlayerWeapons;
class WeaponEffects;
class CameraControl;

class FPSPlayer : public Component, public DamageReceiver {
  NR_COMPONENT(FPSPlayer, Component)
 public:
  float hitPoints = 100;
  float maximumHitPoints = 100;
  bool zoomed = false;
  bool canBackstab = false;
  bool showAmmo = true;
  Ref<FPSRigidBodyWalker> FPSWalkerComponent;
  Ref<PlayerWeapons> PlayerWeaponsComponent;
  Ref<WeaponEffects> WeaponEffectsComponent;
  Ref<CameraControl> CameraControlComponent;

  static void reflect(TypeBuilder<FPSPlayer>& t);
  void awake() override;

  DamageKind damage_kind() const override { return DamageKind::player; }
  void ApplyDamage(const Damage& damage) override;
  // The enemies' and blasts' call: `attacker` is the shooter's placement, or null.
  void ApplyDamage(float damage, GameObject* attacker, bool isMeleeAttack);
  // Marks a hit the player scored (the weapons' hit marker).
  void UpdateHitTime();

  bool dead() const { return dead_; }
  // Game time of the last hit taken and of the last hit scored; negative before the first.
  double last_damage_time() const { return damage_time_; }
  double hit_marker_time() const { return hit_time_; }
  // Who hit him last (empty for a blast or a lean-collider hit), and whether it was melee.
  GameObject* last_attacker() const { return last_attacker_.get(); }
  bool last_hit_melee() const { return last_melee_; }
  int hits_taken() const { return hits_taken_; }

 private:
  bool dead_ = false;
  double damage_time_ = -1;
  double hit_time_ = -1;
  Ref<GameObject> last_attacker_;
  bool last_melee_ = false;
  int hits_taken_ = 0;
};

}  // namespace nr
