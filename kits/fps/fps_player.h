// FPSPlayer: the on-foot soldier's character: his hit points and the links to the rest of the
// first-person kit on him. Shots and blasts hurt him through ApplyDamage; at no hit points left
// he is dead and his movement stops.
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
  NR_FIELD(float, hitPoints, "hit points; at none left he is dead") = 100;
  NR_FIELD(float, maximumHitPoints, "hit points at full health") = 100;
  NR_FIELD(bool, zoomed, "state the weapons read: aiming down the sights") = false;
  NR_FIELD(bool, canBackstab, "state the weapons read") = false;
  NR_FIELD(bool, showAmmo, "state the weapons read: the ammunition count is shown") = true;
  NR_FIELD(Ref<FPSRigidBodyWalker>, FPSWalkerComponent, "his movement controller (null: the one on this object)");
  NR_FIELD(Ref<PlayerWeapons>, PlayerWeaponsComponent, "his weapon inventory (under the first-person camera)");
  NR_FIELD(Ref<WeaponEffects>, WeaponEffectsComponent, "the impact-effects service (null: the one on this object)");
  NR_FIELD(Ref<CameraControl>, CameraControlComponent, "the camera controller of the first-person camera");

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
