// NPCAttack: an enemy's attack in the scene-hub levels (Jason, the dog, the clown). Its AI calls
// Fire when it closes in; a burst of shots then goes at the place the AI last saw its target,
// each off by up to `inaccuracy` per axis. A shot hurts whatever damage receivers it meets; one
// that meets the player's active body (the soldier, or the car in use) ends the level: the enemy
// disappears and its death scene plays ("dog", "clown", Jason for any other tag).
//
// In a scene, on the enemy's object beside its AI and audio source:
//   WeaponEffectsComponent  the impact-effects service that draws the tracers
//   range 100               not used by the shot: the ray ends at the aim point
//   inaccuracy 0.5          the largest aim error on each axis, in world units
//   fireRate 0.097          seconds between the shots of a burst
//   burstShots, randomShots shots per burst, plus a random extra of 0 up to randomShots - 1
//   force 20                how hard a shot pushes what it hits
//   damage 10               each shot deals between damage and twice that
//   isMeleeAttack           the player is told the hit was a melee blow (the dog's bite)
//   muzzleFlash             the flash renderer, shown a moment per shot (optional; without it
//                           no tracer is drawn either)
//   firesnd                 the report; fireFxRandPitch 0.86 is its lowest random pitch
//   reloading               blocks firing while set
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
  Ref<AI> AIComponent;
  Ref<WeaponEffects> WeaponEffectsComponent;
  Ref<FPSRigidBodyWalker> FPSWalker;
  Ref<GameObject> playerObj;
  Ref<GameObject> myTransform;  // a placement: this enemy's transform
  Vec3 targetPos{};
  float range = 100;
  float inaccuracy = 0.5f;
  float fireRate = 0.097f;
  int burstShots = 0;
  int randomShots = 0;
  float force = 20;
  float damage = 10;
  bool isMeleeAttack = false;
  float damageAmt = 0;
  bool doneShooting = true;
  int shotsFired = 0;
  bool randBurstState = false;
  int randShotsAmt = 0;
  bool shooting = false;
  bool reloading = false;
  bool mFlashState = false;
  Vec3 rayOrigin{};
  Vec3 targetDir{};
  std::vector<RaycastHit> hits;
  bool hitObject = false;
  Ref<Renderer> muzzleFlash;
  Ref<GameObject> muzzleFlashTransform;  // a placement: the muzzle flash's transform
  ClipRef firesnd;
  float fireFxRandPitch = 0.86f;
  Ref<AudioSource> aSource;
  float shootStartTime = 0;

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
