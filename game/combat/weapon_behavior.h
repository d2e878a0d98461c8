// WeaponBehavior: one weapon of the on-foot soldier — a gun, the rocket launcher, the grenade or
// a melee weapon — on its object under the soldier's weapon holder. It holds the weapon's tuning
// and ammunition, resolves its links to the first-person kit on its first frame, is drawn by the
// inventory (InitializeWeapon), and every frame works out whether it is raised and may shoot,
// starts or cancels reloads, clicks when empty, cycles the fire mode, shows the sprint pose,
// writes the ammunition display and follows the third-person view.
//
// Designer-set fields are declared below with a note each; the rest of the public members are
// the weapon's state and its links, set on its first frame or as it is used (their names are the
// ones the kit and the other combat components know).
#pragma once

#include <string>
#include <vector>

#include "engine/audio/clip_ref.h"
#include "engine/math/color.h"
#include "engine/math/quat.h"
#include "engine/math/vec3.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/material.h"
#include "game/combat/levels_ui_manager.h"
#include "game/core/game_elements.h"
#include "kits/fps/fps_weapon.h"

namespace nr {
// These types appear below only inside Ref handles, as pointers or as references, so forward
// declarations are enough here. Code that calls into one of them must include its full header.
class Animation;
class AudioSource;
class CapsuleCollider;
class Light;
class ParticleEmitter;
class Renderer;
class Rigidbody;
struct RaycastHit;
class Text;
class FPSPlayer;
class FPSRigidBodyWalker;
class PlayerWeapons;
class InputControl;
class Ironsights;
class MouseLook;
class WeaponEffects;
class CameraControl;
class WeaponPivot;
class VisibleBody;
class AmmoText;
class ObjectPool;
}  // namespace nr

namespace nr::game {

// A ray: origin and direction.
struct WeaponRay {
  // Both members have defaults, so a ray that has not been set yet is still well formed: it starts
  // at the origin and has a unit direction along +z rather than a zero vector.
  Vec3 origin{};
  Vec3 direction{0, 0, 1};
};

// The private steps mostly take just the current time, or the time and the frame's length, and
// return nothing. They hand results to each other, to the sequences and to the kit through the
// member fields. Changing when a field is written can therefore alter a step that shares no
// argument with the one being edited. Sequences such as Reload and FireOneShot run beside those
// steps on the same fields. The initialiser after each NR_FIELD is its in-class default.
class WeaponBehavior : public GameElements, public FPSWeapon {
  NR_COMPONENT(WeaponBehavior, GameElements)
 public:
  // ---- links (set on the first frame unless noted)
  Ref<GameObject> playerObj, weaponObj, ammoGuiObj;
  Ref<AmmoText> AmmoText1;
  std::vector<Ref<AmmoText>> AmmoText2;
  Ref<GameObject> myTransform, mainCamTransform;
  Ref<FPSRigidBodyWalker> FPSWalkerComponent;
  Ref<PlayerWeapons> PlayerWeaponsComponent;
  Ref<Ironsights> IronsightsComponent;
  Ref<FPSPlayer> FPSPlayerComponent;
  Ref<InputControl> InputComponent;
  Ref<MouseLook> MouseLookComponent;
  Ref<WeaponEffects> WeaponEffectsComponent;
  Ref<CameraControl> CameraControlComponent;
  Ref<WeaponPivot> WeaponPivotComponent;
  Ref<VisibleBody> VisibleBodyComponent;
  NR_FIELD(Ref<GameObject>, weaponDropObj, "the pick-up dropped for this weapon (not used here)");
  NR_REQUIRED(Ref<GameObject>, weaponMesh, "the weapon's model object");
  Vec3 initialWeaponMeshScale{1, 1, 1}, weaponMeshInitalPos{};
  bool thirdpersonState = false;
  Ref<Animation> AnimationComponent, WeaponAnimationComponent, CameraAnimationComponent;

  // ---- inventory flags
  NR_FIELD(bool, haveWeapon, "the soldier carries it") = false;
  NR_FIELD(bool, cycleSelect, "next / previous weapon may land on it") = true;
  NR_FIELD(bool, droppable, "it can be dropped") = true;
  NR_FIELD(bool, addsToTotalWeaps, "it counts toward the weapons carried") = true;
  NR_FIELD(int, weaponNumber, "its slot in the inventory") = 0;
  NR_FIELD(bool, dropWillDupe, "dropping it leaves a copy") = false;

  // ---- ammunition
  NR_FIELD(int, ammo, "reserve bullets (for a weapon without reload, all its bullets)") = 150;
  // Clip and reserve are separate counts, and a reload moves bullets from one to the other without
  // changing the sum: 150 in reserve and 0 in the clip become 120 and 30. With these defaults a
  // weapon begins with an empty clip but still counts as having ammunition, because has_ammo()
  // looks at both.
  NR_FIELD(int, bulletsLeft, "bullets in the clip") = 0;
  NR_FIELD(int, bulletsPerClip, "bullets a clip holds") = 30;
  // This is compared with bulletsPerClip in shell_by_shell(), so the two must be tuned together. A
  // clip of 8 with 8 here reloads as one magazine; a clip of 8 with 1 here takes a step for each
  // shell.
  NR_FIELD(int, bulletsToReload, "bullets per reload step (= bulletsPerClip: whole magazine; fewer: shell by shell)") = 50;
  // The limit is on the reserve and leaves out the clip, so with a full clip of 30 a soldier can
  // hold 999 + 30 = 1029 bullets for this weapon.
  NR_FIELD(int, maxAmmo, "most reserve bullets") = 999;
  NR_FIELD(int, damage, "damage of a hit") = 10;
  // A float beside the integer damage, and it starts at 0 rather than at damage's default of 10,
  // so it has no useful value until it has been set.
  float damageAmt = 0;
  NR_FIELD(int, force, "push given to hit bodies") = 200;
  NR_FIELD(float, range, "metres a shot reaches") = 100;
  float rangeAmt = 0;
  // This is an interval and not a frequency, so a smaller value fires faster. The default of 0.097
  // gives 60 / 0.097, about 619 shots a minute, and empties a 30-bullet clip in 29 gaps, about 2.8
  // seconds.
  NR_FIELD(float, fireRate, "seconds between shots") = 0.097f;
  // Damage is set per hit and not per shot, so raising this count also raises what a shot can do:
  // 8 pellets with a damage of 10 can add up to 80 when they all strike one target.
  NR_FIELD(int, projectileCount, "pellets per shot") = 1;
  int hitCount = 0;
  // Zero is taken as the mark for hitscan, so a projectile kept in pool 0 cannot be chosen here.
  // shellRBPoolIndex has no such reserved value, since spawnShell decides whether a case is
  // thrown.
  NR_FIELD(int, projectilePoolIndex, "object-pool index of the projectile (0: hitscan)") = 0;
  NR_FIELD(float, projSpawnForward, "metres ahead of the camera a projectile appears") = 0.5f;
  Ref<GameObject> projectile;
  Ref<Rigidbody> projBody;
  NR_FIELD(float, projectileForce, "speed given to a projectile") = 0;
  NR_FIELD(bool, pullProjectileForce, "the hold fraction scales the projectile's speed") = false;
  // A floor for weapons whose speed follows the hold fraction: a very short pull gives a fraction
  // near zero, and without a minimum the projectile would drop almost where it appeared.
  NR_FIELD(float, minimumProjForce, "least projectile speed of a short pull") = 1.5f;
  float projectileForceAmt = 0;
  NR_FIELD(float, projRotUp, "degrees a projectile is turned up") = 0;
  NR_FIELD(float, projRotSide, "degrees a projectile is turned aside") = 0;

  // ---- pull and release (thrown or drawn weapons)
  NR_FIELD(bool, fireOnRelease, "it is pulled while fire is held and fires on release") = false;
  bool fireOnReleaseState = false, doReleaseFire = false;
  NR_FIELD(bool, doCamReleaseAnim1, "the release plays the camera's right swing") = false;
  NR_FIELD(float, CamReleaseAnim1speed, "speed of that clip") = 1;
  NR_FIELD(bool, doCamReleaseAnim2, "the release plays the camera's switch clip") = false;
  NR_FIELD(float, CamReleaseAnim2speed, "speed of that clip") = 1;
  NR_FIELD(bool, doCamPullAnim1, "the pull plays the camera's right swing") = false;
  NR_FIELD(float, CamPullAnim1speed, "speed of that clip") = 1;
  NR_FIELD(bool, doCamPullAnim2, "the pull plays the camera's switch clip") = false;
  NR_FIELD(float, CamPullAnim2speed, "speed of that clip") = 1;
  NR_FIELD(bool, useWeaponKick, "each shot plays \"Fire\" and kicks the view") = true;
  NR_FIELD(float, pullTime, "seconds a pull takes at least") = 0.5f;
  // The starting value is its own literal that happens to match pullTime's default. Giving
  // pullTime another value does not change it, so the timer has to be set from pullTime before it
  // is relied on. The same holds for releaseTimer and releaseTime.
  float pullTimer = 0.5f;
  // This delay comes on top of pullTime. With both at 0.5, the earliest a quick press can produce
  // a shot is 0.5 + 0.5 = 1 second after the pull begins.
  NR_FIELD(float, releaseTime, "seconds from the release to the shot") = 0.5f;
  float releaseTimer = 0.5f;
  NR_FIELD(float, maxHoldTime, "seconds of holding that give the full hold fraction") = 3;
  float fireHoldTimer = 0, fireHoldMult = 0, pullBackAmt = 0;
  bool pullAnimState = false, releaseAnimState = false;
  NR_FIELD(float, fuseTime, "seconds a thrown grenade burns before it goes off") = 2;

  // ---- trigger modes
  NR_FIELD(bool, fireModeSelectable, "the fire mode can be switched") = false;
  bool fireModeState = false;
  NR_FIELD(bool, semiAuto, "single shots") = false;
  bool semiState = false;
  NR_FIELD(bool, burstFire, "bursts") = false;
  NR_FIELD(bool, burstAndAuto, "the fire mode cycles single, burst and automatic") = false;
  // A burst of n shots has n - 1 gaps, so 3 shots at the default fireRate last 2 × 0.097 = 0.194
  // seconds from first to last.
  NR_FIELD(int, burstShots, "shots a burst") = 3;
  bool burstState = false;
  int burstShotsFired = 0;
  bool burstHold = false;

  // ---- shot state
  NR_FIELD(bool, silentShots, "shots make no noise for the enemies") = false;
  bool initialSilentShots = false;
  NR_FIELD(bool, fireableUnderwater, "it fires under water") = true;
  bool waterFireState = false;
  // has_ammo() answers true for the empty hands whatever the counts are, so a true answer there
  // must not be read as "this weapon can fire".
  NR_FIELD(bool, unarmed, "the empty hands: it never fires") = false;
  NR_FIELD(bool, doReload, "it reloads") = true;
  // Such a weapon draws its shots from ammo, and bulletsLeft may stay at 0. Code that asks whether
  // it is empty must therefore look at the reserve, as has_ammo() does, and not at the clip alone.
  NR_FIELD(bool, nonReloadWeapon, "it has no reload and stays raised when empty") = false;
  bool swingSide = false;
  // Starting at -16 puts the last shot well in the past. At time 0 the elapsed time is already 16
  // seconds, so a comparison with fireRate does not mistake the start of play for a shot just
  // fired.
  float shootStartTime = -16;
  NR_FIELD(bool, showAimingCrosshair, "the crosshair shows while not zoomed") = true;
  NR_FIELD(bool, showZoomedCrosshair, "the crosshair shows while zoomed") = false;

  // ---- melee
  NR_FIELD(float, meleeSwingDelay, "seconds from swing to hit; not 0 makes it a melee weapon") = 0;
  // An off-hand strike belongs to a weapon that may itself be a gun. It has its own delay, range
  // and damage, and leaves meleeSwingDelay at 0, so gun() stays true for a rifle that can also
  // strike.
  NR_FIELD(bool, offhandMeleeAttack, "it strikes with the off hand on the melee control") = false;
  NR_FIELD(float, meleeAttackTime, "seconds an off-hand strike lasts") = 0.3f;
  // Counted from the start of the swing and so within meleeAttackTime: with the defaults the hit
  // falls at 0.15 of 0.3 seconds, halfway through the strike.
  NR_FIELD(float, offhandMeleeDelay, "seconds from an off-hand swing to its hit") = 0.15f;
  NR_FIELD(float, offhandMeleeRange, "metres an off-hand strike reaches") = 1.5f;
  NR_FIELD(float, offhandMeleeDamage, "damage of an off-hand strike") = 100;
  NR_FIELD(bool, allowDownwardMelee, "strikes are allowed looking steeply down") = true;
  NR_FIELD(bool, meleeIfNoAmmo, "fire strikes with the off hand when empty") = false;
  float lastMeleeTime = 0;
  bool meleeBlendState = false, meleeActive = false;

  // ---- weapon model positions, zoom, block, sway and bob (read by the kit)
  NR_FIELD(float, weaponUnzoomXPosition, "holder x, not zoomed") = -0.02f;
  NR_FIELD(float, weaponUnzoomYPosition, "holder y, not zoomed") = 0.0127f;
  NR_FIELD(float, weaponUnzoomZPosition, "holder z, not zoomed") = 0;
  NR_FIELD(float, weaponZoomXPosition, "holder x, zoomed") = -0.07f;
  NR_FIELD(float, weaponZoomYPosition, "holder y, zoomed") = 0.032f;
  NR_FIELD(float, weaponZoomZPosition, "holder z, zoomed") = 0;
  NR_FIELD(float, blockRoll, "roll while blocking") = 30;
  NR_FIELD(float, weaponBackstabXPosition, "holder x, backstab") = -0.07f;
  NR_FIELD(float, weaponBackstabYPosition, "holder y, backstab") = 0.032f;
  NR_FIELD(float, weaponBackstabZPosition, "holder z, backstab") = 0;
  NR_FIELD(float, backstabRoll, "roll for a backstab") = 30;
  float weapRollAmt = 1;
  float strafeSmoothed = 0;
  // The crouch and walk values are offsets from the holder's height, while the sprint and zoom
  // values are positions in their own right. From the unzoomed height of 0.0127, crouch-walking
  // gives 0.0127 - 0.01 = 0.0027.
  NR_FIELD(float, crouchWalkYPosition, "holder y offset crouch-walking") = -0.01f;
  NR_FIELD(float, weaponCrouchYPosition, "holder y offset crouched") = -0.005f;
  NR_FIELD(float, weaponWalkYPosition, "holder y offset walking") = -0.008f;
  NR_FIELD(float, weaponSprintXPosition, "holder x, sprinting") = 0.075f;
  NR_FIELD(float, weaponSprintYPosition, "holder y, sprinting") = 0.0075f;
  NR_FIELD(float, weaponSprintZPosition, "holder z, sprinting") = 0;
  // The vertical zone is not symmetric: 31 degrees up and 12 down make 43 in all. The horizontal
  // value has no separate left and right, so one number serves both sides.
  NR_FIELD(float, verticalDZUpper, "dead zone, degrees up") = 31;
  NR_FIELD(float, verticalDZLower, "dead zone, degrees down") = 12;
  NR_FIELD(float, horizontalDZ, "dead zone, degrees aside") = 48;
  NR_FIELD(bool, canZoom, "it aims down the sights") = true;
  NR_FIELD(bool, zoomIsBlock, "zoom blocks instead") = false;
  NR_FIELD(bool, canJumpZoom, "it zooms while jumping") = false;
  NR_FIELD(bool, hitCancelsBlock, "a hit ends a block") = true;
  NR_FIELD(bool, slomoBackstab, "a backstab slows time") = true;
  // A share from 0 to 1 that is taken off the damage, not the part let through. At 0.5 a blocked
  // hit of 40 leaves 20; at 1 nothing would get through.
  NR_FIELD(float, blockDefenseAmt, "share of damage a block stops") = 0.5f;
  NR_FIELD(float, blockCoverage, "how wide a block covers") = 0.45f;
  NR_FIELD(bool, onlyBlockMelee, "a block stops melee only") = false;
  NR_FIELD(bool, shootFromBlock, "it fires while blocking") = false;
  NR_FIELD(float, zoomFOV, "field of view zoomed") = 55;
  NR_FIELD(float, zoomFOVDz, "field of view zoomed with dead-zone aiming") = 53;
  NR_FIELD(float, zoomSensitivity, "look sensitivity zoomed") = 0.3f;
  NR_FIELD(float, swayAmountUnzoomed, "sway, not zoomed") = 1;
  NR_FIELD(float, swayAmountZoomed, "sway, zoomed") = 1;
  NR_FIELD(float, idleSwayAmt, "sway standing still") = 1;
  NR_FIELD(float, swimIdleSwayAmt, "sway swimming") = 1;
  NR_FIELD(float, zoomIdleSwayAmt, "sway zoomed and still") = 1;
  NR_FIELD(bool, pivotWhenZoomed, "the weapon pivots while zoomed") = true;
  NR_FIELD(bool, PistolSprintAnim, "pistol sprint pose and pistol reload camera") = false;
  NR_FIELD(bool, verticalWeapon, "held upright") = false;
  bool hideAnimState = false;
  NR_FIELD(float, sprintBobAmountX, "bob aside sprinting") = 1;
  NR_FIELD(float, sprintBobAmountY, "bob up sprinting") = 1;
  NR_FIELD(float, walkBobAmountX, "bob aside walking") = 1;
  NR_FIELD(float, walkBobAmountY, "bob up walking") = 1;
  NR_FIELD(float, zBobWalk, "bob forward walking") = 0.5f;
  NR_FIELD(float, zBobSprint, "bob forward sprinting") = 0.5f;
  NR_FIELD(float, pivotBob, "pivot bob") = 2;
  NR_FIELD(float, pivotBobSpeed, "pivot bob speed") = 1;
  // No default is given, so the vector is empty unless data fills it. Check its size before
  // reading an element.
  NR_FIELD(std::vector<float>, perlinBobAmts, "noise bob amounts");

  // ---- weapon roll
  NR_FIELD(bool, doWeaponRoll, "the model tilts with movement and sway") = true;
  float rollRot = 0, rollNeutralAngle = 0, rollVel = 0, rollBobAmt = 0, initialRollAngle = 0;
  NR_FIELD(float, rollSmoothSpeed, "how fast the roll returns to neutral") = 0.15f;
  float rollSmoothSpeedAmt = 0, yawSmoothSpeedAmt = 0;
  NR_FIELD(float, rollSwayAmt, "roll per sideways sway") = 30;
  NR_FIELD(float, zoomRollBob, "roll bob zoomed") = 6;
  NR_FIELD(float, walkRollBob, "roll bob walking") = 1.5f;
  NR_FIELD(float, sprintRollBob, "roll bob sprinting") = 3.5f;
  NR_FIELD(float, strafeRoll, "roll per strafe") = 0.5f;
  NR_FIELD(float, strafeSideUnzoom, "strafe offset, not zoomed") = 0.5f;
  NR_FIELD(float, strafeSideZoom, "strafe offset, zoomed") = 0.2f;
  NR_FIELD(float, strafeSideSprint, "strafe offset, sprinting") = 0.2f;

  // ---- animation speeds
  NR_FIELD(float, fireAnimSpeed, "speed of \"Fire\"") = 1;
  NR_FIELD(float, fireAnimFadeSpeed, "cross-fade of \"Fire\"") = 0.35f;
  NR_FIELD(float, meleeAnimSpeed, "speed of the melee clips") = 1;
  NR_FIELD(float, PullAnimSpeed, "speed of \"Pull\"") = 1;

  // ---- masks
  NR_FIELD(LayerMask, bulletMask, "what shots and the shading line meet") = LayerMask::default_raycast();
  LayerMask liquidMask = LayerMask::default_raycast();

  // ---- aim angles
  Vec3 gunAngleVel{}, gunAnglesTarget{}, gunAngles{};

  // ---- readiness
  bool canShoot = true, shooting = false, sprintAnimState = false, sprintState = false;
  float recoveryTime = 0, horizontal = 0, vertical = 0, recoveryTimeAmt = 0.4f, startTime = 0;
  NR_FIELD(float, readyTime, "seconds the draw takes") = 0.6f;
  // Multiplies readyTime, so a value below 1 shortens the draw: 0.4 × 0.6 = 0.24 seconds with the
  // defaults.
  NR_FIELD(float, offhandThrowReadyMod, "share of readyTime a draw after an off-hand throw takes") = 0.4f;
  // The duration in force for the current draw is held apart from readyTime so that a shortened
  // draw does not overwrite the designer's value.
  float readyTimeAmt = 0.6f;
  bool isOffhandThrow = false;

  // ---- reload timing
  int bulletsNeeded = 0, bulletsReloaded = 0;
  NR_FIELD(float, reloadTime, "seconds a reload (or a reload step) takes") = 1.75f;
  float reloadStartTime = 0;
  bool reloadState = false, sprintReloadState = false;
  float reloadEndTime = 0;
  // Clip speed and reloadTime are independent: the bullets arrive by reloadTime, whatever the
  // animation is doing. A clip about 2.01 seconds long played at 1.15 fills the default 1.75
  // seconds. Change one and the other needs retuning to keep hands and ammunition count together.
  NR_FIELD(float, reloadAnimSpeed, "speed of \"Reload\"") = 1.15f;
  NR_FIELD(float, shellRldAnimSpeed, "speed of \"Reload\" between shells") = 0.7f;
  NR_FIELD(float, readyAnimSpeed, "speed of \"Ready\"") = 1;
  NR_FIELD(float, reloadLastTime, "seconds the last shell's step takes") = 1.2f;
  float reloadLastStartTime = 0;
  bool lastReload = false, cantFireState = false;

  // ---- shot geometry
  NR_FIELD(Ref<GameObject>, shotOrigin, "where shots leave from; optional");
  Vec3 origin{}, direction{};
  NR_FIELD(float, shotOriginDist, "metres behind the muzzle shots leave from, without shotOrigin") = 0.5f;
  WeaponRay weaponRay;
  Vec3 weaponLookDirection{0, 0, 1}, lookDirection{0, 0, 1};

  // ---- muzzle flash and light
  NR_FIELD(Ref<GameObject>, muzzleFlash, "the muzzle flash; optional");
  // As the field is set on start, a value entered in data does not last into play. At 6.5 a second
  // a flash of alpha 1 is gone after about 0.15 seconds. That is longer than the default 0.097
  // between shots, so in automatic fire about 0.37 of it is left when the next shot comes.
  NR_FIELD(float, muzzleFlashReduction, "flash alpha faded per second (set on start)") = 6.5f;
  // Alpha starts at 0, which keeps the flash invisible before the first shot.
  Color muzzleFlashColor{1, 1, 1, 0};
  NR_FIELD(Ref<GameObject>, muzzleLightObj, "the muzzle flash's light; optional");
  NR_FIELD(float, muzzleLightDelay, "seconds the light stays full") = 0.1f;
  // The fade follows muzzleLightDelay. At 100 a second an intensity of 8 takes a further 0.08
  // seconds to reach zero, so the light is lit for about 0.18 seconds after a single shot.
  NR_FIELD(float, muzzleLightReduction, "light intensity faded per second") = 100;
  Ref<Renderer> muzzleRendererComponent;
  Ref<Light> muzzleLightComponent;

  // ---- smoke and tracers
  Ref<Renderer> muzzleSmokeComponent;
  NR_FIELD(bool, useBarrelSmoke, "smoke drifts from the barrel after a volley") = true;
  NR_FIELD(int, barrelSmokeShots, "shots of a volley before barrel smoke") = 0;
  NR_FIELD(float, smokeForward, "metres ahead of the camera the smoke sits") = 0.15f;
  NR_FIELD(Ref<ParticleEmitter>, barrelSmokeParticles, "the barrel smoke; optional");
  NR_FIELD(Vec3, barrelSmokeOffset, "the barrel smoke's offset from the camera");
  int bulletsJustFired = 0;
  bool emitBarrelSmoke = false;
  float barrelSmokeTime = 0;
  NR_FIELD(float, barrelSmokeDuration, "seconds barrel smoke drifts") = 0.35f;
  bool barrelSmokeActive = false;
  NR_FIELD(bool, useMuzzleSmoke, "each shot puffs muzzle smoke") = true;
  NR_FIELD(Ref<ParticleEmitter>, muzzleSmokeParticles, "the muzzle smoke; optional");
  NR_FIELD(Vec3, muzzleSmokeOffset, "the muzzle smoke's offset");
  NR_FIELD(Color, muzzleSmokeColor, "the muzzle smoke's colour") = Color::white();
  NR_FIELD(float, muzzleSmokeAlpha, "the muzzle smoke's alpha") = 0.25f;
  NR_FIELD(bool, useTracers, "shots show tracers") = true;
  NR_FIELD(Vec3, tracerOffset, "where tracers start, from the camera");
  NR_FIELD(float, tracerDist, "metres along the shot a tracer starts") = 0;
  NR_FIELD(float, tracerSwimDist, "the same under water") = 0;
  NR_FIELD(float, tracerDistTp, "the same in third person") = 0;

  // ---- shading
  Ref<CapsuleCollider> capsule;
  NR_FIELD(bool, shadeWeapon, "the weapon darkens out of the sun's sight") = false;
  NR_FIELD(bool, manualShadingMode, "shaded is set by hand, not by the line test") = false;
  bool shaded = false;
  Ref<GameObject> sunLightObj;
  Vec3 litPos{};
  NR_FIELD(Ref<Renderer>, ignoreMeshShading, "a renderer of the model left unshaded; optional");
  std::vector<Ref<Renderer>> meshRenderers;
  std::vector<MaterialRef> tempWeapMaterials, materialList;
  // Spacing the tests out limits their cost to about four line casts a second. The price is that a
  // change between sun and shade can be noticed up to a quarter of a second late.
  NR_FIELD(float, updateInterval, "seconds between shading line tests") = 0.25f;
  float lastUpdate = 0;
  // The smoothed colour begins at white, the unshaded state, so a weapon that starts in shade
  // begins bright and not already dark.
  Color shadeColor{0.5f, 0.5f, 0.5f, 1}, smoothedColor = Color::white();
  float initSpec = 0, smoothedSpec = 0;

  // ---- spread and recoil
  NR_FIELD(float, shotSpread, "spread of a shot") = 0;
  float shotSpreadAmt = 0;
  Quat kickRotation{};
  NR_FIELD(float, kickUp, "degrees a shot kicks up") = 7;
  NR_FIELD(float, kickSide, "degrees a shot kicks aside") = 2;
  NR_FIELD(float, kickRoll, "degrees a shot kicks the roll") = 15;
  bool kickRollState = false;
  float kickUpAmt = 0, kickSideAmt = 0;
  NR_FIELD(float, kickRollAmt, "roll of the kick") = 20;
  NR_FIELD(float, kickBackAmtUnzoom, "kick back, not zoomed (not used here)") = -0.025f;
  NR_FIELD(float, kickBackAmtZoom, "kick back, zoomed (not used here)") = -0.0175f;
  NR_FIELD(bool, useViewClimb, "the view climbs with the shots") = false;
  NR_FIELD(float, viewClimbUp, "view climb up") = 1;
  NR_FIELD(float, viewClimbSide, "view climb aside") = 1;
  NR_FIELD(float, viewClimbRight, "view climb to the right") = 0.75f;
  NR_FIELD(bool, useRecoilIncrease, "recoil grows over a volley") = false;
  NR_FIELD(int, shotsBeforeRecoil, "shots before recoil grows") = 4;
  NR_FIELD(float, viewKickIncrease, "view kick growth") = 1.75f;
  NR_FIELD(float, aimDirRecoilIncrease, "aim recoil growth") = 2;
  float randZkick = 0;

  // ---- shells
  NR_FIELD(bool, spawnShell, "each shot throws a spent case") = false;
  NR_FIELD(int, shellRBPoolIndex, "object-pool index of the spent case") = 0;
  Ref<GameObject> shell, shell2;
  Vec3 shellEjectDirection{};
  NR_FIELD(Ref<GameObject>, shellEjectPosition, "the ejection port; optional");
  NR_FIELD(Ref<GameObject>, shellEjectPositionZoom, "the ejection port zoomed; optional");
  Ref<GameObject> shellEjectPos;
  NR_FIELD(Vec3, shellScale, "scale of a spent case") = Vec3{1, 1, 1};
  NR_FIELD(float, shellEjectDelay, "seconds before the case leaves") = 0;
  NR_FIELD(float, shellForce, "push of the ejection") = 0.2f;
  NR_FIELD(float, shellUp, "ejection upward") = 0.75f;
  NR_FIELD(float, shellSide, "ejection aside") = 1;
  NR_FIELD(float, shellForward, "ejection forward") = 0.1f;
  NR_FIELD(float, shellRotateUp, "spin up") = 0.25f;
  NR_FIELD(float, shellRotateSide, "spin aside") = 0.25f;
  // Whole seconds only, as the type is int. A 30-bullet clip emptied in about 2.8 seconds has all
  // its cases lying at once under the default of 5, so the pool for shellRBPoolIndex should be
  // sized with that in mind.
  NR_FIELD(int, shellDuration, "seconds a case lies before it goes back to the pool") = 5;

  // ---- audio
  std::vector<Ref<AudioSource>> aSources;
  Ref<AudioSource> firefx, otherfx;
  NR_FIELD(ClipRef, fireSnd, "the report");
  NR_FIELD(ClipRef, meleeSnd, "the swing");
  NR_FIELD(ClipRef, reloadSnd, "the reload (or one shell)");
  NR_FIELD(ClipRef, reloadLastSnd, "the last shell's reload");
  NR_FIELD(ClipRef, noammoSnd, "the empty click");
  NR_FIELD(ClipRef, readySnd, "the draw");
  NR_FIELD(ClipRef, pullSnd, "the pull; optional");
  NR_FIELD(ClipRef, blockSound, "a blocked hit");
  NR_FIELD(float, fireVol, "volume of the report") = 0.9f;
  // The times on the audio clock are doubles because a float loses precision as the clock grows.
  // After three hours neighbouring float values are about a millisecond apart, enough to blur the
  // even spacing of scheduled reports.
  double nextFireTime = 0;
  // Scheduling ahead frees the reports from the frame rate. At 60 frames a second a gap of 0.097
  // seconds is about 5.8 frames, so sounds started on frame boundaries would come unevenly. The
  // default window is slightly longer than the default fireRate, so the following report already
  // lies inside it when a shot is due.
  NR_FIELD(double, schedulingTime, "seconds ahead reports are scheduled on the audio clock") = 0.1;
  double lastFireTime = 0;
  double firingPauseMinimumTime = 0.05;
  // Two sources take turns because scheduling a new report on a source that is still sounding
  // would cut off the earlier one. curAutofireAsource holds whose turn it is, so both sources must
  // be set up alike or every other shot would sound different.
  Ref<AudioSource> autoFireAsource1, autoFireAsource2;
  bool curAutofireAsource = false;
  NR_FIELD(float, firePitch, "pitch of the report") = 1;
  double time_ = 0, oldTime = 0;
  float oldTimeChecked = 0;
  bool audioDisabled = false;

  // ---- weapon flash-light
  NR_FIELD(bool, useLight, "it carries a flash-light") = false;
  NR_FIELD(Ref<GameObject>, lightBaseObj, "what the flash-light points along; optional");
  NR_FIELD(bool, flipLightFacing, "the light points backward from lightBaseObj") = false;
  bool lightOnState = false;
  NR_FIELD(bool, useZoomSwitch, "zoom switches the light") = false;
  NR_FIELD(bool, lightOn, "the light is on") = false;
  NR_FIELD(Ref<Renderer>, lightConeMesh, "the light's visible cone; optional");
  NR_FIELD(Ref<Light>, spot, "the spot light; optional");
  NR_FIELD(Ref<Light>, point, "the point light; optional");
  NR_FIELD(float, pointRange2Cam, "point light range") = 8;
  NR_FIELD(float, pointRange1Cam, "point light range near (not used here)") = 0.2f;

  // ---- game UI
  NR_FIELD(Ref<Text>, grenadeCount, "the grenade count (the grenade weapon); its first child is the out-of-grenades marker");
  NR_FIELD(Ref<LevelsUIManager>, m_levelUIManager, "the weapon buttons (not used by any operation)");
  NR_FIELD(bool, bulletsFinished, "not used by any operation") = false;

  static void reflect(TypeBuilder<WeaponBehavior>& t);
  // Findings are added to a list owned by the caller, and the method is const, so a check reports
  // bad data without correcting it.
  void check_data(std::vector<std::string>& problems) const override;
  void start() override;
  void update() override;
  // The weapon roll, after every frame's updates.
  void late_update() override;

  // ---- firing
  // One shot if its gates allow it (the trigger paths call it).
  void Fire();
  // The report on the alternating automatic-fire source, at `playTime` on the audio clock.
  void PlayerAltAutoFireSources(double playTime);
  // The shot (started and stopped by the name "FireOneShot").
  Sequence FireOneShot();
  // One hit: the push, the damage by layer, the impact effect and the mark.
  void HitObject(const RaycastHit& hit, Vec3 directionArg, bool isSecondCast);
  // The spread direction of one pellet (world space, not normalised).
  Vec3 SprayDirection();
  // The view's recoil of one shot.
  void WeaponKick();
  // The muzzle flash, light and smoke of one shot.
  void MuzzFlash();
  // A spent case thrown from the ejection port (started by the name "SpawnShell").
  Sequence SpawnShell();
  // Smoke drifting from the barrel after a volley (started by the name "BarrelSmoke").
  Sequence BarrelSmoke();
  // Shots that left so far (each a "FireOneShot").
  int shots_fired() const { return shots_; }

  // The inventory's calls (FPSWeapon) and the movement controller's.
  void InitializeWeapon() override;
  void CancelWeaponPull() override;
  bool CheckForReload();
  // This just stores the flag and times nothing itself. For a draw to take the shorter time, the
  // flag has to be set before that draw begins.
  void set_offhand_throw(bool on) override { isOffhandThrow = on; }
  int weapon_number() const override { return weaponNumber; }
  // Both conditions must hold, and haveWeapon defaults to false, so cycling passes over a weapon
  // until the soldier has it. Ammunition plays no part here; a caller that wants to skip empty
  // weapons has to ask has_ammo() as well.
  bool cycle_selectable() const override { return cycleSelect && haveWeapon; }
  // The test order gives weapons without bullets a true answer first: the empty hands, then
  // anything with a swing delay. A gun needs a bullet in either place, so 0 in reserve and 1 in
  // the clip is true, and 0 and 0 is false. A true result can therefore still mean that a reload
  // is needed before firing.
  bool has_ammo() const override { return unarmed || meleeSwingDelay != 0 || ammo > 0 || bulletsLeft > 0; }
  WeaponPose pose() const override;

  // The reload sequence (started and stopped by the name "Reload"): a whole magazine after
  // reloadTime, or shell by shell, each further shell reloadTime after the last.
  Sequence Reload();
  // Whether this is a gun (not a melee weapon) and a bullet-by-bullet reloader.
  bool gun() const { return meleeSwingDelay == 0; }
  // The test is for inequality, so changing bulletsPerClip alone turns a magazine weapon into a
  // step-by-step one: 30 and 30 give false, but enlarging the clip to 40 and leaving 30 gives
  // true. Change both fields together.
  bool shell_by_shell() const { return bulletsPerClip != bulletsToReload; }
  // Clicks played so far (the empty click, fire-mode switches).
  int clicks() const { return clicks_; }

 private:
  void resolve_links();
  void resolve_audio();
  void phase_a(float now);
  void phase_b();
  void third_person();
  void shading(float now, float dt);
  void ammo_display();
  void reload_rules(float now);
  void readiness(float now);
  void fire_mode(float now);
  void sprint_pose(float now);
  void raise(float now);
  // The bullets move while the Reload sequence runs, not during this call, so code after it must
  // not expect bulletsLeft to have risen yet.
  void start_reload();
  // Moves `bullets` from the reserve into the clip, or all the reserve has when it has fewer
  // (then false).
  bool load(int bullets);
  // What an interrupted reload leaves behind depends on its kind. A magazine reload stopped before
  // reloadTime has loaded nothing, while a shell-by-shell one keeps the shells already moved into
  // the clip.
  void stop_reload();
  void click();
  void play_other(const ClipRef& clip);
  float sound_volume() const;
  float sprint_normalized_time() const;
  // The strings must match the clip names in the animation data exactly. PistolSprintAnim also
  // selects the pistol reload camera, so it cannot be switched for the sprint pose alone.
  const char* sprint_clip() const { return PistolSprintAnim ? "PistolSprinting" : "RifleSprinting"; }
  // Drops CheckForReload's bool so that the check can be used where an operation returning void is
  // wanted.
  void check_for_reload_op() { CheckForReload(); }
  void phase_c(float now, float dt);
  void phase_c_dead();
  void phase_d();
  void phase_e();
  void pull_and_release(float now, float dt);
  void offhand_melee(float now);
  // Fire returns nothing, so whether a call got past its gates shows in fires_ and not in a
  // result. A single-shot press that a gate refused is not used up and may still fire while the
  // trigger is held.
  void trigger(float now);
  void pellet(Vec3 eye, bool melee, bool tp);
  void launch_projectile(bool tp);
  // The bool tells whether anything was met; read `hit` only after a true result.
  bool cast(Vec3 from, Vec3 dir, float length, LayerMask mask, RaycastHit& hit) const;
  // Unlike cast it takes no mask, so a caller cannot choose the layers it meets. The radius gives
  // the test width, which lets it meet things a thin line would pass beside.
  bool sweep(Vec3 from, float radius, Vec3 dir, float length, RaycastHit& hit) const;
  Vec3 camera_forward() const;
  bool third() const;
  // The scene's object pool when it has pool `index`; null (logged once) when not.
  ObjectPool* pool_with(int index, const char* field);
  // Holding the pool here lets pool_with hand out a plain pointer. The caller does not own that
  // pointer and must test it for null before spawning from it.
  Ref<ObjectPool> pool_;
  // Kept apart from fires_ because passing the gates and leaving the weapon are separate moments:
  // FireOneShot is a sequence that can be stopped by name in between, so the two counts may
  // differ.
  int shots_ = 0;
  // Shots that passed every gate of Fire; a press of a single-shot trigger is spent only by one.
  int fires_ = 0;
  // Starts at -1 because 0 is a usable pool index. Starting at 0 would make a missing pool 0 look
  // as if it had already been reported.
  int unknown_pool_warned_ = -1;
  // Fire-mode switches are counted too, so a rise in this number does not by itself show that the
  // weapon was empty.
  int clicks_ = 0;
  bool set_up_ = false;
};

}  // namespace nr::game
