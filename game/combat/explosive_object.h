// ExplosiveObject: everything that blows up — explosive props standing in a level (barrels, gas
// tanks), thrown grenades and the launcher's rockets. Damage lowers its hit points; at none left
// it blasts damageDelay seconds later: the explosion shows, its sound plays, everything within
// `radius` on `blastMask` is damaged by distance through the damage receivers it carries (other
// explosives go off in turn), pushed away, and a vehicle with a CrashController is wrecked. Once
// the sound has finished a pooled explosive goes back to its pool and a standing one is gone.
// A rocket arms itself when it is fired: it takes fatal damage at once, flies for damageDelay
// seconds and blasts wherever it is then.
//
// In a scene: hitPoints, explosionDamage, radius and blastForce tune the blast; isGrenade is set
// on grenades and standing props (their blast needs a clear line to each victim) and cleared on
// rockets; objectPoolIndex names the pool of a pooled explosive (0: a standing one). Its own
// audio source (not looping) carries the blast sound.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/physics/layer_mask.h"
#include "engine/reflect/type_builder.h"
#include "engine/sequence/sequence.h"
#include "kits/fps/damage_receiver.h"

namespace nr {
class AudioSource;
class Collider;
class Rigidbody;
class WeaponEffects;
}  // namespace nr

namespace nr::game {

class ExplosiveObject : public Component, public DamageReceiver {
  NR_COMPONENT(ExplosiveObject, Component)
 public:
  // State, found by the set-up: the player's impact-effects service, for the explosion.
  Ref<WeaponEffects> WeaponEffectsComponent;
  NR_FIELD(float, hitPoints, "remaining hit points; at none left it blasts") = 100;
  // State: the hit points restored on reuse (those of its first frame).
  float initialHitPoints = 100;
  NR_FIELD(float, explosionDamage, "damage at the centre of the blast, less the farther away (none at radius)") = 200;
  NR_FIELD(float, damageDelay, "seconds from fatal damage to the blast (a rocket's flight time)") = 0.2f;
  // State: the damage for the current victim.
  float explosionDamageAmt = 0;
  NR_FIELD(float, blastForce, "push strength, per unit of each victim's mass") = 15;
  NR_FIELD(float, radius, "how far the blast reaches, in metres (0 or less: it reaches nothing)") = 7;
  NR_FIELD(LayerMask, blastMask, "layers the blast reaches") = LayerMask::everything();
  NR_FIELD(LayerMask, obstructionMask, "not used: a grenade's line of sight meets the default layers") =
      LayerMask::default_raycast();
  // State, set by the set-up: this object's placement.
  Ref<GameObject> myTransform;
  // State: fatal damage taken (the blast is under way or done); later damage starts nothing.
  bool detonated = false;
  // State: the blast sound has been started.
  bool audioPlayed = false;
  NR_FIELD(int, objectPoolIndex, "the object-pool index it goes back to; 0: a standing object, destroyed after use") =
      0;
  // State, set by the set-up: the source of the blast sound.
  Ref<AudioSource> aSource;
  // State: the current victim's collider and rigid body.
  Ref<Collider> hitCollider;
  Ref<Rigidbody> hitRigidbody;
  NR_FIELD(Ref<GameObject>, smokeEmitter, "optional: trail smoke, on while armed");
  NR_FIELD(bool, isGrenade, "a grenade or standing prop (true) or a rocket (false)") = true;
  NR_FIELD(bool, shouldLaunchRocket, "not used") = false;
  // State: cleared at every blast; nothing sets it.
  bool hasTargetHit = false;
  // State: before this game time the blast does not hurt the player (a rocket's arming sets it
  // half a second ahead).
  float startTime = 0;
  // State: the set-up has run (whether or not it found everything).
  bool isInitialized = false;

  static void reflect(TypeBuilder<ExplosiveObject>& t);
  void start() override;
  void on_enable() override;
  void check_data(std::vector<std::string>& problems) const override;
  void check_scene(const std::vector<const GameObject*>& roots, std::vector<std::string>& problems) const override;

  DamageKind damage_kind() const override { return DamageKind::explosive; }
  void ApplyDamage(const Damage& damage) override;
  void ApplyDamage(float damage);
  void ResetExplosiveObject();

  // Blasts so far, and how many victims the last one damaged or pushed.
  int blasts() const { return blasts_; }
  int last_victims() const { return last_victims_; }
  // The victims' part of a blast at `centre`: the overlap, each victim's line of sight, its
  // damage and its push (no effects, no sound).
  void blast_at(Vec3 centre);

 private:
  Sequence ResetRocket();
  Sequence Detonate();
  Sequence DetectDestroyed();
  void register_sound();
  void hurt(GameObject& victim, Vec3 centre);
  Component* mesh_renderer() const;
  std::vector<Ref<Collider>> found_;
  int blasts_ = 0;
  int last_victims_ = 0;
};

}  // namespace nr::game
