// NPCAttack: an enemy's attack in the scene-hub levels (Jason, the dog, the clown). Its AI calls
// Fire when it closes in; a burst of shots then goes at the place the AI last saw its target,
// each off by up to `inaccuracy` per axis. A shot hurts whatever damage receivers it meets; one
// that meets the player's active body (the soldier, or the car in use) ends the level: the enemy
// disappears and its death scene plays ("dog", "clown", Jason for any other tag).
//
// In a scene, on the enemy's object beside its AI and audio source:
// The rest (AIComponent, FPSWalker, playerObj, myTransform, muzzleFlashTransform, aSource,
// shootStartTime, the aim and burst state) is filled in when the enemy becomes active and as it
// shoots.
#pragma once

#include <vector>

#include "engine/audio/clip_ref.h"
#include "engine/math/vec3.h"
#include "engine/physics/raycast_hit.h"
#include "game/core/game_elements.h"
#include "kits/fps/enemy_attack.h"

namespace nr {
class AI;
class AudioSource;
class FPSRigidBodyWalker;
class Renderer;
class WeaponEffects;
}  // namespace nr

namespace nr::game {

class NPCAttack : public GameElements, public EnemyAttack {
  NR_COMPONENT(NPCAttack, GameElements)
 public:
  NR_FIELD(Ref<AI>, AIComponent, "state: its AI, found when the enemy becomes active");
  NR_FIELD(Ref<WeaponEffects>, WeaponEffectsComponent, "the impact-effects service that draws the tracers");
  NR_FIELD(Ref<FPSRigidBodyWalker>, FPSWalker, "state: the player's movement controller");
  NR_FIELD(Ref<GameObject>, playerObj, "state: the player's object");
  NR_FIELD(Ref<GameObject>, myTransform, "state: a placement, this enemy's transform");
  NR_FIELD(Vec3, targetPos, "state: where the burst aims"){};
  NR_FIELD(float, range, "not used by the shot: the ray ends at the aim point") = 100;
  NR_FIELD(float, inaccuracy, "the largest aim error on each axis, in world units") = 0.5f;
  NR_FIELD(float, fireRate, "seconds between the shots of a burst") = 0.097f;
  NR_FIELD(int, burstShots, "shots per burst") = 0;
  NR_FIELD(int, randomShots, "a random extra of 0 up to this less one per burst") = 0;
  NR_FIELD(float, force, "how hard a shot pushes what it hits") = 20;
  NR_FIELD(float, damage, "each shot deals between damage and twice that") = 10;
  NR_FIELD(bool, isMeleeAttack, "the player is told the hit was a melee blow (the dog's bite)") = false;
  NR_FIELD(float, damageAmt, "state: the last shot's damage") = 0;
  NR_FIELD(bool, doneShooting, "state: the burst is over") = true;
  NR_FIELD(int, shotsFired, "state: shots of this burst") = 0;
  NR_FIELD(bool, randBurstState, "state: the random extra is drawn") = false;
  NR_FIELD(int, randShotsAmt, "state: the random extra of this burst") = 0;
  NR_FIELD(bool, shooting, "state: a burst is under way") = false;
  NR_FIELD(bool, reloading, "blocks firing while set") = false;
  NR_FIELD(bool, mFlashState, "state: the flash is shown") = false;
  NR_FIELD(Vec3, rayOrigin, "state: the shot's start"){};
  NR_FIELD(Vec3, targetDir, "state: the shot's direction"){};
  std::vector<RaycastHit> hits;
  NR_FIELD(bool, hitObject, "state: the last shot met something") = false;
  NR_FIELD(Ref<Renderer>, muzzleFlash,
           "the flash renderer, shown a moment per shot (optional; without it no tracer is drawn either)");
  NR_FIELD(Ref<GameObject>, muzzleFlashTransform, "state: a placement, the muzzle flash's transform");
  NR_FIELD(ClipRef, firesnd, "the report");
  NR_FIELD(float, fireFxRandPitch, "the report's lowest random pitch") = 0.86f;
  NR_FIELD(Ref<AudioSource>, aSource, "state: the audio source on the enemy");
  NR_FIELD(float, shootStartTime, "state: when the burst began") = 0;

  static void reflect(TypeBuilder<NPCAttack>& t);

  void on_enable() override;
  void update() override;
  void late_update() override;

  // Starts a burst, or goes on with one (the AI's shooting sequence and the burst itself).
  void Fire() override;
  // One shot: aim, tracer, hit, damage, report.
  void FireOneShot();
  // The enemy caught the player: it disappears and its kind's death scene ends the level.
  void GameOver();

  // The body the player is in now (the soldier, or the car in use), or null without a hub.
  GameObject* active_body() const;

 private:
  // The AI still has the player (or an enemy it was set against) as its target.
  bool TargetsPlayer() const;
  void DamageHit(GameObject& hit, bool ends_level);
  void Report();

  // The source's own volume, taken the first time the enemy becomes active: each report sets
  // the volume from it afresh, so repeated shots never compound the sound setting.
  float baseVolume_ = 1;
  bool baseVolumeTaken_ = false;
};

}  // namespace nr::game
