// FPSPlayer: the on-foot soldier's character: his hit points, whether he aims down the sights
// (zoomed), and the links to the rest of the first-person kit on him. Shots and blasts hurt him
// through ApplyDamage; at no hit points left he is dead and his movement stops. While an object
// tagged "Usable" is within use_reach straight ahead of the camera, the pick-up button shows.
//
// Zoom: while the zoom control is held he aims down the sights, unless the weapon in hand cannot
// zoom, he sprints, he reloads or he is dead. The game's weapons read zoomed, canBackstab,
// showAmmo and hitPoints, call UpdateHitTime for the hit marker, and reach the other kit
// components through the links below.
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"
#include "kits/fps/damage_receiver.h"

namespace nr {

class FPSRigidBodyWalker;
class PlayerWeapons;
class WeaponEffects;
class CameraControl;
class InputControl;
class Ironsights;
class MouseLook;
class WeaponPivot;

class FPSPlayer : public Component, public DamageReceiver {
  NR_COMPONENT(FPSPlayer, Component)
 public:
  NR_FIELD(float, hitPoints, "hit points now") = 100;
  NR_FIELD(float, maximumHitPoints, "hit points at full health") = 100;
  NR_FIELD(bool, zoomed, "state: aiming down the sights") = false;
  NR_FIELD(bool, canBackstab, "state: close enough behind an enemy to stab him") = false;
  NR_FIELD(bool, showAmmo, "the ammunition texts are shown") = true;
  NR_FIELD(Ref<FPSRigidBodyWalker>, FPSWalkerComponent, "his movement controller (null: the one on this object)");
  NR_FIELD(Ref<PlayerWeapons>, PlayerWeaponsComponent, "his weapon inventory (under the first-person camera)");
  NR_FIELD(Ref<WeaponEffects>, WeaponEffectsComponent, "the impact-effects service (null: the one on this object)");
  NR_FIELD(Ref<CameraControl>, CameraControlComponent, "the camera controller of the first-person camera");
  NR_FIELD(Ref<InputControl>, InputComponent, "his input state (null: the one on this object)");
  NR_FIELD(Ref<Ironsights>, IronsightsComponent, "his aim-down-sights controller (null: the one on this object)");
  NR_FIELD(Ref<MouseLook>, MouseLookComponent, "the look controller (null: the one on the camera)");
  NR_FIELD(Ref<WeaponPivot>, WeaponPivotComponent, "the weapon pivot and sway (null: the one on the camera)");
  NR_FIELD(Ref<GameObject>, UsePickupButton, "the pick-up button shown while something usable is in reach; optional");
  NR_FIELD(float, use_reach, "metres ahead of the eyes something \"Usable\" is in reach") = 2;

  static void reflect(TypeBuilder<FPSPlayer>& t);
  void awake() override;
  void update() override;

  DamageKind damage_kind() const override { return DamageKind::player; }
  void ApplyDamage(const Damage& damage) override;
  // The enemies' and blasts' call: `attacker` is the shooter's placement, or null.
  void ApplyDamage(float damage, GameObject* attacker, bool isMeleeAttack);
  // Marks a hit the player scored (the weapons' hit marker).
  void UpdateHitTime();

  // The task-based levels' weapon buttons (a component named "LevelsUIManager"), when the scene
  // has one: found by name, looked for again at most once a second while there is none.
  Component* weapon_ui();

  bool dead() const { return dead_; }
  // Game time of the last hit taken and of the last hit scored; negative before the first.
  double last_damage_time() const { return damage_time_; }
  double hit_marker_time() const { return hit_time_; }
  // Who hit him last (empty for a blast or a lean-collider hit), and whether it was melee.
  GameObject* last_attacker() const { return last_attacker_.get(); }
  bool last_hit_melee() const { return last_melee_; }
  int hits_taken() const { return hits_taken_; }

 private:
  void link();
  void show_pickup_button();
  bool dead_ = false;
  double damage_time_ = -1;
  double hit_time_ = -1;
  Ref<GameObject> last_attacker_;
  bool last_melee_ = false;
  int hits_taken_ = 0;
  Ref<Component> weapon_ui_;
  double weapon_ui_looked_ = -1e9;
};

}  // namespace nr
