// The soldier's weapon: set-up, the draw, readiness, reload rules, fire mode and the
// ammunition display.
#include "game/combat/weapon_behavior.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/scene_error.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/preferences.h"
#include "engine/random/random.h"
#include "engine/render/light.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/renderer.h"
#include "engine/time/time.h"
#include "engine/ui/text.h"
#include "game/core/game_controller.h"
#include "game/core/pref_keys.h"
#include "game/combat/levels_ui_manager.h"
#include "kits/fps/ammo_text.h"
#include "kits/fps/camera_control.h"
#include "kits/fps/fps_player.h"
#include "kits/fps/fps_rigid_body_walker.h"
#include "kits/fps/input_control.h"
#include "kits/fps/ironsights.h"
#include "kits/fps/mouse_look.h"
#include "kits/fps/object_pool.h"
#include "kits/fps/arrow_projectile.h"
#include "kits/fps/grenade_projectile.h"
#include "kits/fps/shell_ejection.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/collider.h"
#include "engine/physics/raycast_hit.h"
#include "engine/render/camera.h"
#include "kits/fps/player_weapons.h"
#include "kits/fps/visible_body.h"
#include "kits/fps/weapon_effects.h"
#include "kits/fps/weapon_pivot.h"

namespace nr::game {

// Runs one weapon in the soldier's hands: set-up, draw, trigger, reload, shot and the movement of
// its model. start and InitializeWeapon fill the links that the rest relies on, and set_up_ holds
// back the per-frame code until then. Each update polls input, settles reload state and readiness
// in phase_a, then lets phase_c turn a trigger, a released pull or a melee press into a call of
// Fire. Fire decides whether a shot may leave and starts FireOneShot, which spends the round and
// sends out the pellets. Shots and reloads are sequences that share timestamps and the reloading
// flag on Ironsights.
NR_REGISTER_COMPONENT(WeaponBehavior)

void WeaponBehavior::reflect(TypeBuilder<WeaponBehavior>& t) {
  using W = WeaponBehavior;
  t.op("InitializeWeapon", &W::InitializeWeapon);
  t.op("CancelWeaponPull", &W::CancelWeaponPull);
  // The movement controller's reload request (its answer is not needed there).
  t.op("CheckForReload", &W::check_for_reload_op);
}

namespace {
// The usual cross-fade. The weapon's melee swings (0.1), the Fire clip of a release (0.15) and the
// CameraSwitch moves (0.1) pass shorter times, and the Fire clip of a kick passes
// fireAnimFadeSpeed.
constexpr float kFadeTime = 0.35f;

// Clamps into [lo, hi], with an upper bound below the lower one treated as the lower one
// (std::clamp with inverted bounds is undefined).
int clamp_up_to(int v, int lo, int hi) { return std::clamp(v, lo, std::max(lo, hi)); }

// A missing Animation gives null, the same answer callers test for when the clip itself is absent,
// so one check covers both.
AnimationState* clip(Animation* a, std::string_view name) { return a ? a->state(name) : nullptr; }
}  // namespace

// ------------------------------------------------------------------------------------- checks

void WeaponBehavior::check_data(std::vector<std::string>& problems) const {
  // This matters only for an armed gun that reloads. start corrects the same value at run time, so
  // the level still plays with a step of 1.
  if (bulletsToReload < 1 && doReload && !unarmed && gun())
    problems.push_back("bulletsToReload: " + std::to_string(bulletsToReload) +
                       " is below 1 and counts as 1 (a shell-by-shell reload would never end)");
  if (!unarmed) {
    // Play goes on without the pose: sprint_normalized_time then reads 0 and sprint_pose leaves
    // out the fade. The report is therefore the one sign that the weapon will not move for a
    // sprint.
    const Animation* a = object().get_component<Animation>();
    const char* pose = PistolSprintAnim ? "PistolSprinting" : "RifleSprinting";
    const bool has = a && std::any_of(a->clips.begin(), a->clips.end(),
                                      [&](const AnimationClip& c) { return c.name == pose; });
    if (!has)
      problems.push_back(std::string("AnimationComponent: the weapon object needs an Animation with the sprint pose \"") +
                         pose + "\"");
  }
  // Under a weapon holder (in a scene): the holder's sources, the ammunition texts, the grenade count.
  const GameObject* holder = object().parent();
  // A weapon whose parent has no inventory ends its checks here, because everything below is
  // measured against that inventory or the scene around it.
  const PlayerWeapons* inv = holder ? holder->get_component<PlayerWeapons>() : nullptr;
  if (!inv) return;
  const size_t sources = holder->get_components<AudioSource>().size();
  // The same minimum as in resolve_audio, which throws on fewer: sources 0 and 2 take turns at
  // automatic fire and source 1 plays the other sounds.
  if (sources < 3)
    problems.push_back("aSources: the weapon holder " + holder->name() + " needs at least 3 audio sources, has " +
                       std::to_string(sources));
  const GameObject* gui = inv->ammoGuiObjInstance.get();
  // start reads the object's own text as AmmoText1 and entry 1 of the list as the second text, so
  // the text on the object itself counts towards the 2.
  const size_t texts = gui ? gui->get_components_in_children<AmmoText>(true).size() : 0;
  if (texts < 2)
    problems.push_back("AmmoText2: the inventory's ammoGuiObjInstance needs 2 ammunition texts (it and a child), has " +
                       std::to_string(texts));
  // Pool indices against the soldier's object pool, in the same scene tree (index 0 of
  // projectiles means a hitscan gun).
  const GameObject* top = &object();
  while (top->parent()) top = top->parent();
  // The first pool found is the one measured, and a tree without a pool counts as 0 pools. Every
  // shell index is then reported, and every projectile index but 0. Shells have no exempt value:
  // for them 0 is an ordinary pool.
  const auto found = top->get_components_in_children<ObjectPool>(true);
  const int pools = found.empty() ? 0 : found.front()->pool_count();
  if (projectilePoolIndex != 0 && (projectilePoolIndex < 0 || projectilePoolIndex >= pools))
    problems.push_back("projectilePoolIndex: " + std::to_string(projectilePoolIndex) + " is not one of the " +
                       std::to_string(pools) + " pools of the scene's object pool");
  if (spawnShell && (shellRBPoolIndex < 0 || shellRBPoolIndex >= pools))
    problems.push_back("shellRBPoolIndex: " + std::to_string(shellRBPoolIndex) + " is not one of the " +
                       std::to_string(pools) + " pools of the scene's object pool");
  // ammo_display takes child 0 of the count as its marker and switches it on and off, so the count
  // needs both its text and that child.
  if (weaponNumber == inv->grenadeWeapon) {
    const Text* count = grenadeCount.get();
    if (!count) problems.push_back("grenadeCount: not set on the grenade weapon");
    else if (count->object().child_count() < 1)
      problems.push_back("grenadeCount: needs a first child (the out-of-grenades marker)");
  }
}

// ---------------------------------------------------------------------------------- helpers

float WeaponBehavior::sound_volume() const {
  // Without a preferences service the weapon is mute, and a NaN or infinite setting counts as 0
  // too. Other values are held to 0..1, so a stored 1.7 plays as 1.
  const Preferences* prefs = world().service<Preferences>();
  const float v = prefs ? prefs->get_float(keys::kSoundVolume) : 0.0f;
  return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

// The source is set to the player's volume first and the clip is then played relative to it: at a
// setting of 0.5 the source reads 0.5 and the factor is 1. An unset clip leaves the source as it
// was.
void WeaponBehavior::play_other(const ClipRef& c) {
  AudioSource* src = otherfx.get();
  if (!src || !c) return;
  const float v = sound_volume();
  src->set_volume(v);
  // A silent source (volume 0) plays at factor 0, as the enemies' reports do, not at v / 0.
  const float factor = src->volume() > 0 ? v / src->volume() : 0.0f;
  src->play_one_shot(c, factor);
}

// The counter rises even when no source or clip is there to be heard, so it counts requests, not
// sounds.
void WeaponBehavior::click() {
  ++clicks_;
  play_other(noammoSnd);
}

// A missing clip reads as 0, the raised end of the pose. The fire-mode switch and the empty click
// both ask for less than 0.35, so a weapon without the pose is not locked out of either.
float WeaponBehavior::sprint_normalized_time() const {
  const Animation* a = AnimationComponent.get();
  const AnimationState* s = a ? a->state(sprint_clip()) : nullptr;
  return s ? s->normalized_time() : 0.0f;
}

// Gathers the placement, sway and bob settings into one value. Bare hands cannot zoom, whatever
// canZoom says.
WeaponPose WeaponBehavior::pose() const {
  WeaponPose p;
  p.unzoomed = {weaponUnzoomXPosition, weaponUnzoomYPosition, weaponUnzoomZPosition};
  p.zoomed = {weaponZoomXPosition, weaponZoomYPosition, weaponZoomZPosition};
  p.sprint = {weaponSprintXPosition, weaponSprintYPosition, weaponSprintZPosition};
  p.crouch_y = weaponCrouchYPosition;
  p.walk_y = weaponWalkYPosition;
  p.zoom_fov = zoomFOV;
  p.can_zoom = canZoom && !unarmed;
  p.sway_unzoomed = swayAmountUnzoomed;
  p.sway_zoomed = swayAmountZoomed;
  p.idle_sway = idleSwayAmt;
  p.walk_bob_x = walkBobAmountX;
  p.walk_bob_y = walkBobAmountY;
  p.sprint_bob_x = sprintBobAmountX;
  p.sprint_bob_y = sprintBobAmountY;
  return p;
}

// ------------------------------------------------------------------------------------ set-up

void WeaponBehavior::resolve_audio() {
  // Runs at set-up and again at each draw, so the list is emptied first. Order on the holder
  // matters: the three sources are told apart by index alone.
  GameObject& holder = *weaponObj;
  aSources.clear();
  for (AudioSource* s : holder.get_components<AudioSource>()) aSources.emplace_back(s);
  if (aSources.size() < 3)
    throw_scene_error("aSources: the weapon holder " + holder.path() + " needs at least 3 audio sources, has " +
                      std::to_string(aSources.size()));
  otherfx = aSources[1];
  firefx = aSources[0];
  firefx->set_clip(fireSnd);
  // The first automatic-fire source is the same object as firefx. A volume, clip or pitch set
  // through one name therefore shows through the other.
  autoFireAsource1 = aSources[0];
  autoFireAsource2 = aSources[2];
}

// Everything is reached from the first-person camera: its CameraControl gives the player and the
// weapon holder, and the player's FPSPlayer gives the rest. Each step needs the one before it, so
// the first gap throws with its field name. The draw calls this again, so links changed since
// set-up are picked up.
void WeaponBehavior::resolve_links() {
  myTransform = &object();
  GameController* gc = GameController::instance.get();
  if (!gc || !gc->fpsCamera) throw_scene_error("GameController.fpsCamera: no first-person camera to aim with");
  GameObject& cam = *gc->fpsCamera;
  mainCamTransform = &cam;
  CameraControlComponent = cam.get_component<CameraControl>();
  if (!CameraControlComponent) throw_scene_error("CameraControlComponent: no camera controller on " + cam.path());
  playerObj = CameraControlComponent->playerObj;
  weaponObj = CameraControlComponent->weaponObj;
  if (!playerObj) throw_scene_error("playerObj: the camera controller on " + cam.path() + " has no player");
  if (!weaponObj) throw_scene_error("weaponObj: the camera controller on " + cam.path() + " has no weapon holder");
  AnimationComponent = get_component<Animation>();
  if (!weaponMesh) throw_scene_error("weaponMesh: not set");
  WeaponAnimationComponent = weaponMesh->get_component<Animation>();
  CameraAnimationComponent = cam.get_component<Animation>();
  FPSPlayerComponent = playerObj->get_component<FPSPlayer>();
  if (!FPSPlayerComponent) throw_scene_error("FPSPlayerComponent: no first-person character on " + playerObj->path());
  FPSPlayer& p = *FPSPlayerComponent;
  FPSWalkerComponent = p.FPSWalkerComponent;
  IronsightsComponent = p.IronsightsComponent;
  PlayerWeaponsComponent = p.PlayerWeaponsComponent;
  // The character's own link comes first; the holder is asked only when that link is empty.
  if (!PlayerWeaponsComponent) PlayerWeaponsComponent = weaponObj->get_component<PlayerWeapons>();
  InputComponent = p.InputComponent;
  MouseLookComponent = p.MouseLookComponent;
  WeaponEffectsComponent = p.WeaponEffectsComponent;
  WeaponPivotComponent = p.WeaponPivotComponent;
  // Names just the first gap in this order. With two links missing, the second is reported once
  // the first has been filled.
  const char* missing = !FPSWalkerComponent        ? "FPSWalkerComponent"
                        : !IronsightsComponent     ? "IronsightsComponent"
                        : !PlayerWeaponsComponent  ? "PlayerWeaponsComponent"
                        : !InputComponent          ? "InputComponent"
                        : !MouseLookComponent      ? "MouseLookComponent"
                        : !WeaponEffectsComponent  ? "WeaponEffectsComponent"
                        : !WeaponPivotComponent    ? "WeaponPivotComponent"
                                                   : nullptr;
  if (missing) throw_scene_error(std::string(missing) + ": the first-person character on " + playerObj->path() + " has none");
  // This has to follow the check above, since it goes through FPSWalkerComponent. The visible body
  // and the capsule may both be absent: third-person tracers are then left out, shells use the
  // eject position, and the melee sweep takes a radius of 0.1.
  if (GameObject* vb = FPSWalkerComponent->VisibleBody.get()) VisibleBodyComponent = vb->get_component<VisibleBody>();
  capsule = playerObj->get_component<CapsuleCollider>();
}

// Prepares what outlasts a single draw: rest placement, texts, materials, clip speeds and counts
// brought into range. A scene error on the way leaves set_up_ false, so update and late_update
// stay idle.
void WeaponBehavior::start() {
  // A weapon drawn on the frame it first became active has been set up by its draw already.
  if (set_up_) return;
  // 1-2. Links.
  resolve_links();
  // 3. The model's rest placement.
  initialWeaponMeshScale = weaponMesh->transform().local_scale();
  // Scale and position are taken before anything moves the model. third_person restores the scale
  // after shrinking it, and late_update glides the mesh back to this position while zoomed.
  weaponMeshInitalPos = weaponMesh->transform().local_position();
  // 4. The ammunition texts.
  PlayerWeapons& inv = *PlayerWeaponsComponent;
  ammoGuiObj = inv.ammoGuiObjInstance;
  if (!ammoGuiObj) throw_scene_error("ammoGuiObj: the inventory has no ammoGuiObjInstance");
  AmmoText1 = ammoGuiObj->get_component<AmmoText>();
  AmmoText2.clear();
  for (AmmoText* t : ammoGuiObj->get_components_in_children<AmmoText>(true)) AmmoText2.emplace_back(t);
  if (!AmmoText1 || AmmoText2.size() < 2)
    throw_scene_error("AmmoText2: " + ammoGuiObj->path() + " needs 2 ammunition texts (it and a child), has " +
                      std::to_string(AmmoText2.size()));
  // Only the drawn labels are switched off. ammo_display goes on writing the numbers into both
  // ammunition texts.
  if (!FPSPlayerComponent->showAmmo) {
    if (Text* t = AmmoText1->text.get()) t->set_enabled(false);
    if (Text* t = AmmoText2[1]->text.get()) t->set_enabled(false);
  }
  // 5. Sounds.
  resolve_audio();
  // 6. Shading.
  shadeColor = inv.shadeColor;
  sunLightObj = inv.sunLightObj;
  meshRenderers.clear();
  for (Renderer* r : weaponMesh->get_components_in_children<Renderer>(true)) {
    meshRenderers.emplace_back(r);
    // The skipped renderer stays in meshRenderers, but its materials are not added to
    // materialList, the list that shading tints.
    if (r == ignoreMeshShading.get()) continue;
    for (const MaterialRef& m : r->materials)
      if (m) materialList.push_back(m);
  }
  // 7.
  capsule = playerObj->get_component<CapsuleCollider>();
  // 8. Muzzle flash, light and smoke.
  if (!shotOrigin && muzzleFlash) muzzleFlash->transform().set_local_rotation(Quat{});
  // The light is looked up only together with a flash, so a weapon without a flash has no muzzle
  // light to switch either.
  if (muzzleFlash) {
    muzzleRendererComponent = muzzleFlash->get_component<Renderer>();
    if (muzzleLightObj) muzzleLightComponent = muzzleLightObj->get_component<Light>();
  }
  if (muzzleSmokeParticles) muzzleSmokeComponent = muzzleSmokeParticles->get_component<Renderer>();
  // Set after the last step that can raise a scene error and before the return for bare hands,
  // which still need update for third person, shading and the light.
  set_up_ = true;
  // 9.
  if (unarmed) return;
  // 10.
  if (!gun()) {
    // A weapon that is not a gun starts with a full clip and keeps it, because a melee swing in
    // FireOneShot spends nothing. The empty-clip test in Fire would stop its swings otherwise.
    bulletsLeft = bulletsPerClip;
  } else {
    if (Renderer* r = muzzleRendererComponent.get()) {
      r->set_enabled(false);
      if (MaterialRef m = r->material()) muzzleFlashColor = m->get_color("_TintColor");
    }
    if (Light* l = muzzleLightComponent.get()) l->set_enabled(false);
    // Scene data may hold more than fits: 45 rounds with a clip of 30 become 30, and a negative
    // count becomes 0.
    bulletsLeft = clamp_up_to(bulletsLeft, 0, bulletsPerClip);
  }
  // 11.
  muzzleFlashReduction = projectileCount >= 2 ? 2.0f : semiAuto ? 3.5f : 6.5f;
  // 12. Shots pass through water (layer 18) for the second cast.
  liquidMask = bulletMask.without(18);
  // 13.
  shootStartTime = -1;
  shotSpreadAmt = shotSpread;
  // The angles begin at their target, so the spring in phase_d has no distance to cover on the
  // first frame.
  gunAngles = gunAnglesTarget;
  initialRollAngle = weaponMesh->transform().local_euler_angles().z;
  object().transform().set_local_euler_angles(gunAngles);
  // 14. Clip speeds.
  Animation* anim = AnimationComponent.get();
  // A negative speed runs the pose backwards, the direction in which sprint_pose raises the
  // weapon.
  if (AnimationState* s = clip(anim, "RifleSprinting")) s->set_speed(-1.5f);
  if (PistolSprintAnim)
    if (AnimationState* s = clip(anim, "PistolSprinting")) s->set_speed(-1.5f);
  Animation* wanim = WeaponAnimationComponent.get();
  if (AnimationState* s = clip(wanim, "Fire")) s->set_speed(fireAnimSpeed);
  if (AnimationState* s = clip(wanim, "Ready")) s->set_speed(readyAnimSpeed);
  if (AnimationState* s = clip(wanim, "Reload")) s->set_speed(reloadAnimSpeed);
  if (shell_by_shell())
    if (AnimationState* s = clip(wanim, "Neutral")) s->set_speed(1.5f);
  // 15.
  initialSilentShots = silentShots;
  ammo = clamp_up_to(ammo, 0, maxAmmo);
  // A step of 8 with a clip of 6 becomes 6. A clip size of 0 would give a step of 0, which the
  // test below lifts to 1.
  bulletsToReload = clamp_up_to(bulletsToReload, 0, bulletsPerClip);
  // A step of no bullets would restart itself for ever.
  if (bulletsToReload < 1) bulletsToReload = 1;
  // Fire waits this long after raise has marked the end of a sprint: 0.2 seconds with the pistol
  // pose, 0.4 with the rifle pose.
  recoveryTimeAmt = PistolSprintAnim ? 0.2f : 0.4f;
}

// ---------------------------------------------------------------------------------- the draw

void WeaponBehavior::InitializeWeapon() {
  // Drawn on the frame it first became active: its set-up comes first.
  if (!set_up_) start();
  // 1.
  resolve_links();
  // The sources sit on the holder, not on the weapon, so they may still carry another weapon's
  // clip. The lines below put this weapon's report into both automatic-fire sources again.
  resolve_audio();
  AudioSource& fx = *firefx;
  fx.set_clip(fireSnd);
  fx.set_spatial_blend(0);
  fx.set_pan_stereo(0);
  fx.set_velocity_update_mode(AudioVelocityUpdate::automatic);
  autoFireAsource2->set_clip(fireSnd);
  // 2.
  releaseAnimState = fireOnReleaseState = pullAnimState = false;
  // A pull left over from the last time in hand is dropped, together with its hold;
  // pull_and_release would otherwise carry on from it and let a shot go.
  fireHoldTimer = fireHoldMult = 0;
  // A gap between shots longer than this makes Fire restart its schedule at the present moment.
  firingPauseMinimumTime = fireRate;
  capsule = playerObj->get_component<CapsuleCollider>();
  // 3. An empty weapon that cannot reload stays lowered.
  if (!unarmed && !doReload && !nonReloadWeapon && ammo <= 0) FPSWalkerComponent->hideWeapon = true;
  // 4.
  if (useLight) {
    // lightOn outlives a spell out of hand, so cone, spot and point are brought back into line
    // with it at each draw.
    if (Renderer* r = lightConeMesh.get()) r->set_enabled(lightOn);
    if (Light* l = spot.get()) l->set_enabled(lightOn);
    if (Light* l = point.get()) l->set_enabled(lightOn);
  }
  // 5. The level's first 2 seconds draw silently (the starting weapon is put in hand).
  if (unarmed || !(ammo > 0 || doReload || meleeSwingDelay > 0)) return;
  // Outside a weapon switch the visible draw is left out as well. startTime and readyTimeAmt then
  // keep the values they had.
  if (time().time_since_level_load <= 2.0 || !PlayerWeaponsComponent->switching) return;
  // 6.
  stop_reload();
  // stop_reload ends the sequence but not the flag, and a flag left set would make Fire and
  // CheckForReload go on refusing.
  IronsightsComponent->reloading = false;
  const float now = float(time().time);
  // Opens the ready delay that Fire, the automatic reload and the melee press wait out. Drawn at
  // 10 with a delay of 0.6, the weapon accepts its first shot after 10.6.
  startTime = now;
  gunAngles = gunAnglesTarget;
  object().transform().set_local_euler_angles(gunAngles);
  // 7.
  Animation* wanim = WeaponAnimationComponent.get();
  if (wanim && (fireOnRelease || shell_by_shell())) {
    wanim->play_automatically = true;
    // Normalised time 1 is the end of a clip, so a Ready or Fire movement cut short earlier does
    // not play on in the new draw.
    if (AnimationState* s = wanim->state("Ready")) s->set_normalized_time(1);
    if (AnimationState* s = wanim->state("Fire")) s->set_normalized_time(1);
  }
  // 8.
  if (isOffhandThrow) {
    // The flag serves one draw. Coming back from an offhand throw scales the ready delay and
    // leaves out the ready sound and clip.
    isOffhandThrow = false;
    readyTimeAmt = readyTime * offhandThrowReadyMod;
    return;
  }
  // 9.
  readyTimeAmt = readyTime;
  play_other(readySnd);
  // While an offhand throw is active the ready sound has played already, but the clip is held back
  // so that it does not run over the throw.
  if (!PlayerWeaponsComponent->offhandThrowActive && wanim)
    if (AnimationState* s = wanim->state("Ready")) {
      wanim->rewind("Ready");
      s->set_speed(readyAnimSpeed);
      wanim->cross_fade("Ready", kFadeTime, PlayMode::stop_same_layer);
    }
}

// Drops a pull without a shot. With both release flags false, pull_and_release neither plays the
// release nor sets doReleaseFire, and the zeroed hold leaves no force for the next throw. A
// doReleaseFire that is already set stays set.
void WeaponBehavior::CancelWeaponPull() {
  fireOnReleaseState = releaseAnimState = pullAnimState = false;
  fireHoldTimer = fireHoldMult = 0;
}

// ------------------------------------------------------------------------------------ reload

void WeaponBehavior::start_reload() {
  // Stopping first keeps it to one reload at a time. Two running side by side would each take
  // rounds from the reserve.
  stop_sequence("Reload");
  start_sequence("Reload", Reload());
}

// Stops the sequence and nothing else. Callers clear the reloading flag on Ironsights themselves,
// next to this call.
void WeaponBehavior::stop_reload() { stop_sequence("Reload"); }

// Moves rounds from the reserve to the clip, so their sum stays the same. With 10 in the clip, a
// request for 20 from a reserve of 90 gives 30 and 70 and returns true; from a reserve of 15 it
// gives 25 and 0 and returns false. A negative request moves nothing.
bool WeaponBehavior::load(int bullets) {
  bullets = std::max(0, bullets);
  if (ammo < bullets) {
    bulletsLeft += ammo;
    ammo = 0;
    return false;
  }
  ammo -= bullets;
  bulletsLeft += bullets;
  return true;
}

// The reload request from outside this class. It needs a reserve, room in the clip, a trigger that
// is up and a fire interval that has passed. True means that a sequence was started; Reload has
// conditions of its own and may still end without loading.
bool WeaponBehavior::CheckForReload() {
  if (!set_up_) return false;
  const float now = float(time().time);
  if (IronsightsComponent->reloading || ammo <= 0 || !doReload || bulletsLeft >= bulletsPerClip) return false;
  if (!(now - shootStartTime > fireRate) || InputComponent->fireHold) return false;
  // While this is set, a cancelled magazine reload is not completed by the half-way rule in
  // reload_rules. readiness clears it on a frame when the soldier is not sprinting.
  sprintReloadState = true;
  start_reload();
  return true;
}

// A magazine reload waits reloadTime and then fills the clip in one go. A shell-by-shell reload
// loads one step per run and starts itself again; the first step goes in without a wait and later
// ones wait reloadTime. With 5 of 8 rounds, a step of 1 and enough in reserve, three runs load 6,
// 7 and 8, and a fourth finds nothing missing and ends the chain.
Sequence WeaponBehavior::Reload() {
  FPSRigidBodyWalker& walker = *FPSWalkerComponent;
  Ironsights& sights = *IronsightsComponent;
  // First entry.
  if (meleeActive || walker.hideWeapon || time().time_since_level_load <= 2.0) co_return;
  // Sprinting refuses a reload only with the stick well over, beyond 0.75 on either axis. A
  // cancelled sprint or a walker that permits sprintReload lifts the refusal.
  if (walker.sprintActive && (std::abs(horizontal) > 0.75f || std::abs(vertical) > 0.75f) && !walker.cancelSprint &&
      !walker.sprintReload)
    co_return;
  if (ammo <= 0) co_return;
  FPSPlayerComponent->zoomed = false;
  Animation* wanim = WeaponAnimationComponent.get();
  Animation* cam = CameraAnimationComponent.get();
  if (!shell_by_shell()) {
    if (AudioSource* src = otherfx.get()) {
      src->set_volume(sound_volume());
      src->set_clip(reloadSnd);
      src->play();
    }
    // The pistol test comes first, so a weapon numbered 6 with PistolSprintAnim set plays the
    // pistol clip.
    const char* cam_clip = PistolSprintAnim ? "CameraReloadPistol"
                           : (weaponNumber >= 5 && weaponNumber <= 7) ? "CameraReloadAK47"
                                                                       : "CameraReloadMP5";
    if (cam && cam->state(cam_clip)) {
      cam->rewind(cam_clip);
      cam->state(cam_clip)->set_speed(1);
      cam->cross_fade(cam_clip, kFadeTime);
    }
    if (wanim && wanim->state("Reload")) {
      wanim->rewind("Reload");
      // The speed is written each time because a cancelled reload leaves this clip running
      // backwards.
      wanim->state("Reload")->set_speed(reloadAnimSpeed);
      wanim->cross_fade("Reload", kFadeTime);
    }
  }
  // Raised before the wait, so that further reload requests, and shots from a magazine weapon, are
  // refused for the whole reload.
  sights.reloading = true;
  reloadStartTime = float(time().time);
  burstState = false;
  burstShotsFired = 0;
  if (!shell_by_shell() || bulletsReloaded > 0) co_await wait_seconds(reloadTime);

  // The loading step.
  bulletsNeeded = bulletsPerClip - bulletsLeft;
  // The number missing before this step loads anything. The tests below compare it with the step,
  // which the count after loading could not answer.
  const int needed = bulletsNeeded;
  if (!shell_by_shell()) {
    sights.reloading = false;
    load(bulletsNeeded);
    co_return;
  }
  const int s = std::max(1, bulletsToReload);
  // Fewer missing than a step fills the clip; a step counts only when the reserve covered it.
  if (load(std::min(bulletsNeeded, s))) bulletsReloaded += s;
  // The clip was full when this run began. It is the closing run after the last step, and it ends
  // the chain by returning before the restart.
  if (needed <= 0) {
    sights.reloading = false;
    bulletsReloaded = 0;
    co_return;
  }
  // With 5 missing and a step of 2, the runs see 5, 3 and 1 missing: the first two have more to
  // come and the third is the last. A reserve that has just run out makes this the last step too.
  const bool more = s < needed && ammo > 0;
  // The next step runs as a sequence of its own; this one still plays its sounds and, on the
  // last step, clears the reload flag (the restart does not cut them short).
  start_sequence("Reload", Reload());
  AudioSource* src = otherfx.get();
  if (more) {
    if (src) src->set_clip(reloadSnd);
    if (wanim && wanim->state("Reload")) wanim->state("Reload")->set_speed(shellRldAnimSpeed);
  } else {
    if (src) src->set_clip(reloadLastSnd);
    if (wanim && wanim->state("Reload")) wanim->state("Reload")->set_speed(1);
    // For reloadLastTime seconds from here, phase_a reports lastReload as true.
    reloadLastStartTime = float(time().time);
    sights.reloading = false;
  }
  if (src) {
    const float v = sound_volume();
    src->set_volume(v);
    const float ts = time().time_scale;
    // The random range shrinks with the time scale: at half speed the pitch is drawn between 0.475
    // and 0.5.
    src->set_pitch(world().random().range(0.95f * ts, ts));
    src->play_one_shot(src->clip(), src->volume() > 0 ? v / src->volume() : 0.0f);
  }
  if (wanim && wanim->state("Reload")) {
    wanim->rewind("Reload");
    wanim->cross_fade("Reload", kFadeTime);
  }
  if (cam && cam->state("CameraReloadSingle")) {
    cam->rewind("CameraReloadSingle");
    cam->state("CameraReloadSingle")->set_speed(1);
    cam->cross_fade("CameraReloadSingle", kFadeTime);
  }
  // Fire and reload_rules count one reloadTime from this moment before a trigger may break into a
  // shell reload.
  reloadEndTime = float(time().time);
}

// ------------------------------------------------------------------------------ per frame

void WeaponBehavior::update() {
  if (!set_up_) return;
  const Time& t = time();
  // Polled ahead of the phases, which read their presses from this component, and on paused frames
  // as well.
  InputComponent->poll();
  // The steps in phase_a need a clock that moves. phase_b runs even when time stands still, so the
  // sources' pitch follows the time scale down to 0.
  if (t.time_scale > 0 && t.delta_time > 0) phase_a(float(t.time));
  phase_b();
  if (t.time_scale <= 0) return;
  const float now = float(t.time);
  if (!unarmed) {
    if (FPSPlayerComponent->hitPoints > 0) phase_c(now, t.delta_time);
    else phase_c_dead();
  }
  if (t.smooth_delta_time > 0 && !unarmed) phase_d();
  if (useLight) phase_e();
}

// The order carries the result. hideWeapon is settled before reload_rules and readiness read it,
// readiness sets canShoot before fire_mode and the trigger use it, and sprint_pose comes last
// because it shows what the others decided. reload_rules runs ahead of readiness and so sees the
// canShoot of the frame before.
void WeaponBehavior::phase_a(float now) {
  FPSRigidBodyWalker& walker = *FPSWalkerComponent;
  // 1.
  horizontal = walker.inputX;
  vertical = walker.inputY;
  // 2.
  const Transform& cam = mainCamTransform->transform();
  const GameObject* parent = object().parent();
  // The parent's forward leaves out gunAngles, the rotation this weapon has of its own, so the
  // swing of the model does not move this ray.
  const Vec3 fwd = parent ? parent->transform().forward() : object().transform().forward();
  weaponRay = {cam.position(), fwd};
  const Vec3 look = (weaponRay.origin + weaponRay.direction * 20.0f - cam.position()).normalized();
  // The ray starts at the camera, so the subtraction above leaves the holder's forward direction.
  // The camera's forward steps in if that has no length.
  weaponLookDirection = look.length_squared() > 0 ? look : cam.forward();
  // 3.
  third_person();
  // 4.
  if (!doReload && !nonReloadWeapon && ammo < 1) walker.hideWeapon = true;
  // 5.
  shading(now, time().smooth_delta_time);
  // 6.
  if (GameObject* o = shotOrigin.get()) {
    origin = o->transform().position();
  } else if (GameObject* m = muzzleFlash.get()) {
    // With no shot origin set, the point lies shotOriginDist behind the muzzle flash along its
    // forward axis.
    origin = m->transform().position() - m->transform().forward() * shotOriginDist;
    m->transform().set_local_rotation(Quat{});
  }
  // 7.
  ammo_display();
  // 8.
  if (unarmed) return;
  // 9-14.
  if (FPSPlayerComponent->hitPoints >= 1) {
    lastReload = now < reloadLastStartTime + reloadLastTime;
    reload_rules(now);
    readiness(now);
    fire_mode(now);
    // bulletsJustFired counts an unbroken run of shots, and recoil growth is worked out from it.
    // At a fire rate of 0.1 a pause of more than 0.3 seconds ends the run.
    if (now - shootStartTime > fireRate + 0.2f) bulletsJustFired = 0;
  }
  // 15.
  sprint_pose(now);
}

// Game speed bends the sounds: a firePitch of 0.98 at half speed gives 0.49. Both automatic-fire
// sources copy firefx, so alternate reports sound alike.
void WeaponBehavior::phase_b() {
  const float ts = time().time_scale;
  if (AudioSource* o = otherfx.get()) o->set_pitch(ts);
  if (AudioSource* f = firefx.get()) {
    f->set_pitch(firePitch * ts);
    if (AudioSource* a = autoFireAsource1.get()) a->set_pitch(f->pitch());
    if (AudioSource* a = autoFireAsource2.get()) a->set_pitch(f->pitch());
  }
}

// Acts only when the view changes. The first-person model is shrunk to a thousandth and stays
// active, and initialWeaponMeshScale brings it back. A weapon without an Animation on its mesh
// keeps its size, though the state still changes.
void WeaponBehavior::third_person() {
  const bool tp = CameraControlComponent->thirdPersonActive;
  if (tp == thirdpersonState) return;
  if (tp) {
    if (WeaponAnimationComponent) weaponMesh->transform().set_local_scale({0.001f, 0.001f, 0.001f});
    thirdpersonState = true;
  } else {
    weaponMesh->transform().set_local_scale(initialWeaponMeshScale);
    thirdpersonState = false;
  }
}

// Every updateInterval a line from just under the camera to the sun object decides whether the
// weapon is in shade, and the colour eases towards the answer at 5 per second: at 60 frames a
// second each frame covers about 8 percent of what is left. In manualShadingMode the shaded flag
// is left as others set it.
void WeaponBehavior::shading(float now, float dt) {
  const float k = std::clamp(5.0f * dt, 0.0f, 1.0f);
  auto write = [&] {
    for (const MaterialRef& m : materialList) m->set_color("_Color", smoothedColor);
  };
  GameObject* sun = sunLightObj.get();
  if (shadeWeapon && sun) {
    if (now > lastUpdate + updateInterval) {
      const Transform& cam = mainCamTransform->transform();
      litPos = cam.position() + cam.up() * -0.25f;
      if (!manualShadingMode)
        if (PhysicsWorld* physics = PhysicsWorld::of(world()))
          shaded = physics->linecast(litPos, sun->transform().position(), nullptr, bulletMask, TriggerQuery::ignore);
      lastUpdate = now;
    }
    // The red channel alone tells whether the darkening has arrived; once it is down to the shade
    // colour's red, the writing stops.
    if (shaded && smoothedColor.r > shadeColor.r) {
      smoothedColor = lerp(smoothedColor, shadeColor, k);
      write();
    } else if (!shaded) {
      smoothedColor = lerp(smoothedColor, Color::white(), k);
      write();
    }
  } else {
    // With shading off or no sun object, the weapon drifts back to white. Clearing the flag lets a
    // later switch-on begin from the lit state.
    smoothedColor = lerp(smoothedColor, Color::white(), k);
    write();
    shaded = false;
  }
}

void WeaponBehavior::ammo_display() {
  PlayerWeapons& inv = *PlayerWeaponsComponent;
  AmmoText* texts[2] = {AmmoText1.get(), AmmoText2.size() > 1 ? AmmoText2[1].get() : nullptr};
  if (weaponNumber != inv.grenadeWeapon) {
    for (AmmoText* t : texts) {
      if (!t) continue;
      t->ammoGui = bulletsLeft;
      t->ammoGui2 = ammo;
      t->shouldShowText = true;
      if (gun() && !unarmed) {
        t->horizontalOffsetAmt = t->horizontalOffset;
        t->verticalOffsetAmt = t->verticalOffset;
        // A weapon that does not reload fires straight from ammo, so the magazine part is shown
        // only for one that does.
        t->showMags = doReload;
      } else {
        t->horizontalOffsetAmt = t->verticalOffsetAmt = 5.0f;
      }
    }
    return;
  }
  // The grenade: the weapon buttons' own count shows instead of the kit's text.
  Text* count = grenadeCount.get();
  if (count) {
    // The count itself is written here (the buttons show no number of their own).
    const std::string n = std::to_string(std::max(0, ammo));
    // The label is written only when the number differs, which spares it a new text on every
    // frame.
    if (count->text() != n) count->set_text(n);
  }
  // Without the weapon buttons neither the kit's texts nor the marker are touched.
  if (!FPSPlayerComponent->weapon_ui()) return;
  for (AmmoText* t : texts)
    if (t) t->shouldShowText = false;
  if (count)
    if (GameObject* marker = count->object().child(0)) {
      // Shown while out of grenades, hidden again once grenades come back.
      const bool out = bulletsLeft < 1 && ammo < 1;
      if (marker->active_self() != out) marker->set_active(out);
    }
}

void WeaponBehavior::reload_rules(float now) {
  if (!doReload || meleeActive) return;
  FPSRigidBodyWalker& walker = *FPSWalkerComponent;
  InputControl& in = *InputComponent;
  Ironsights& sights = *IronsightsComponent;
  // Three things break off a reload: sprinting on the move with the trigger up, unless
  // sprintReload permits it; a held trigger in a shell reload, once two full steps are counted and
  // a reloadTime has passed since the latest; and a hidden weapon.
  const bool cancel = (walker.sprintActive && !walker.sprintReload && !in.fireHold && !walker.cancelSprint &&
                       walker.moving) ||
                      (in.fireHold && shell_by_shell() && bulletsReloaded >= 2 * bulletsToReload &&
                       reloadEndTime + reloadTime < now) ||
                      walker.hideWeapon;
  if (cancel) {
    // The return stands even when nothing is being reloaded, so an empty clip does not start its
    // automatic reload during a sprint or while the weapon is hidden.
    if (!sights.reloading) return;
    sights.reloading = false;
    stop_reload();
    Animation* wanim = WeaponAnimationComponent.get();
    if (shell_by_shell()) {
      // The times are put well into the past, so the waits measured from them count as over and
      // lastReload turns false.
      reloadStartTime = reloadEndTime = reloadLastStartTime = -16;
      bulletsReloaded = 0;
      if (wanim && wanim->state("Neutral")) {
        wanim->state("Neutral")->set_speed(1.5f);
        wanim->play("Neutral", PlayMode::stop_same_layer);
      }
    }
    // Ends the camera's part at once. The names take in the four clips that Reload can start.
    if (Animation* cam = CameraAnimationComponent.get())
      for (const char* c : {"CameraReloadMP5", "CameraReloadAK47", "CameraReloadPistol", "CameraReloadSingle", "CameraSwitch"})
        if (AnimationState* s = cam->state(c)) s->set_normalized_time(1);
    // With a reloadTime of 2 begun at 10, a cancel at 11.2 still fills the clip and one at 10.8
    // does not. A set sprintReloadState rules the completion out, so the cancel then loses the
    // reload.
    if (!shell_by_shell() && reloadStartTime + reloadTime * 0.5f < now && !sprintReloadState) {
      // Past half way the magazine is in: the reload completes at once.
      bulletsNeeded = bulletsPerClip - bulletsLeft;
      load(bulletsNeeded);
      sprintReloadState = true;
    } else {
      if (AudioSource* src = otherfx.get()) src->set_clip(ClipRef{});
      if (!shell_by_shell() && wanim && wanim->state("Reload")) {
        // A reload lost before half way is played backwards at one and a half times its speed,
        // taking the hands back to where they began.
        wanim->state("Reload")->set_speed(reloadAnimSpeed * -1.5f);
        wanim->cross_fade("Reload", kFadeTime);
      }
    }
    return;
  }
  // An empty clip reloads by itself, once the last shot's interval is over, the weapon is up and
  // ready, no switch is under way and the reserve has at least one round.
  if (bulletsLeft < 1 && now - shootStartTime > fireRate && (canShoot || walker.sprintReload) && ammo >= 1 &&
      !sights.reloading && !PlayerWeaponsComponent->switching && now > startTime + readyTimeAmt) {
    start_reload();
    Animation* wanim = WeaponAnimationComponent.get();
    if (!shell_by_shell())
      if (AnimationState* s = clip(wanim, "Reload")) s->set_speed(reloadAnimSpeed);
    if (AnimationState* s = clip(wanim, "Ready")) s->set_speed(readyAnimSpeed);
  }
}

// Marks the weapon as up. recoveryTime is stamped only on the change from lowered to raised; this
// runs on every raised frame, and stamping each time would keep the recovery delay in Fire from
// running out.
void WeaponBehavior::raise(float now) {
  if (!sprintState) {
    recoveryTime = now;
    sprintState = true;
  }
  canShoot = true;
}

// Settles canShoot for the frame and then handles the empty click. The weapon is up unless the
// soldier climbs, sprints or crawls, and several conditions bring it up even then.
void WeaponBehavior::readiness(float now) {
  FPSRigidBodyWalker& walker = *FPSWalkerComponent;
  InputControl& in = *InputComponent;
  Ironsights& sights = *IronsightsComponent;
  PlayerWeapons& inv = *PlayerWeaponsComponent;
  FPSPlayer& player = *FPSPlayerComponent;
  if (walker.hideWeapon) {
    CancelWeaponPull();
    hideAnimState = true;
    if (walker.lowerGunForClimb) {
      // For a climb the weapon drops out of view, a gun by 0.4 and others by 1.4, and cannot fire.
      // Hidden for another reason, it counts as raised.
      sights.climbMove = gun() ? -0.4f : -1.4f;
      sprintState = false;
      canShoot = false;
    } else {
      raise(now);
    }
  } else {
    if (!inv.offhandThrowActive && WeaponAnimationComponent) hideAnimState = false;
    sights.climbMove = 0;
    // Lying prone falls under the same rules as a sprint. Crouching takes the soldier out of them,
    // and so does a reload, unless sprintReload allows the two together.
    const bool sprinting = (walker.sprintActive || walker.prone) && (!sights.reloading || walker.sprintReload) &&
                           !walker.crouched;
    if (!sprinting) {
      sprintReloadState = false;
      raise(now);
    } else if ((player.zoomed && gun()) || walker.cancelSprint || (!walker.grounded && walker.jumping) ||
               walker.fallingDistance > 0.75f || (in.fireHold && !walker.prone)) {
      // A zoomed gun, a cancelled sprint, a jump, a fall of more than 0.75 or a trigger held while
      // not prone raises the weapon even though the sprint flag is still set.
      sprintReloadState = false;
      raise(now);
    } else if ((vertical != 0 && walker.forwardSprintOnly) || (!walker.forwardSprintOnly && walker.moving) ||
               (horizontal != 0 && walker.prone)) {
      // Clearing sprintState arms raise to stamp a new recovery time. A zoomed gun has been dealt
      // with in the branch above, so canShoot comes out false here.
      sprintState = false;
      canShoot = (!sights.reloading || walker.sprintReload) && player.zoomed && gun();
    } else {
      raise(now);
    }
  }
  // The empty click, and the audio clock sample while the trigger is up.
  if (in.fireHold) {
    if (cantFireState && canShoot && bulletsLeft < 1 && ammo < 1 && doReload && !meleeIfNoAmmo &&
        sprint_normalized_time() < 0.35f) {
      // One click per press: cantFireState goes down here and comes back when the trigger is let
      // go. Without it, a held trigger would click on every frame.
      click();
      cantFireState = false;
      shooting = false;
    }
  } else {
    waterFireState = false;
    cantFireState = true;
    if (now - oldTimeChecked > 2) {
      // Sampled at most once in 2 seconds, and only with the trigger up. Fire compares the audio
      // clock with this sample, and an equal value tells it that the clock is standing still.
      oldTime = AudioSystem::clock(world());
      oldTimeChecked = now;
    }
  }
}

// One change per press, because fireModeState goes down with the change and returns on release.
// With burstAndAuto the modes follow each other as semi-automatic, burst, automatic; without it,
// semi-automatic alternates with whichever of burst and automatic burstFire names.
void WeaponBehavior::fire_mode(float now) {
  (void)now;
  InputControl& in = *InputComponent;
  if (!(in.fireModePress || in.xboxDpadUpPress)) {
    fireModeState = true;
    return;
  }
  if (!(fireModeState && canShoot && !IronsightsComponent->reloading && sprint_normalized_time() < 0.35f)) return;
  // The press ends an unfinished burst and a release shot that is due, even on a weapon whose mode
  // cannot be chosen.
  burstShotsFired = 0;
  burstState = false;
  doReleaseFire = false;
  if (!fireModeSelectable) return;
  if (semiAuto) {
    semiAuto = false;
    fireModeState = false;
    // This is the alpha phase_c takes off the flash per second. From 0.45, a flash is gone in
    // about 0.07 seconds at 6.5 and in about 0.23 seconds at 2.
    muzzleFlashReduction = projectileCount >= 2 ? 2.0f : 6.5f;
    click();
    if (burstAndAuto && !burstFire) burstFire = true;
  } else {
    if (burstAndAuto && burstFire) burstFire = false;
    else semiAuto = true;
    fireModeState = false;
    muzzleFlashReduction = projectileCount >= 2 ? 2.0f : 3.5f;
    click();
  }
}

void WeaponBehavior::sprint_pose(float now) {
  FPSRigidBodyWalker& walker = *FPSWalkerComponent;
  Ironsights& sights = *IronsightsComponent;
  PlayerWeapons& inv = *PlayerWeaponsComponent;
  Animation* anim = AnimationComponent.get();
  AnimationState* pose = clip(anim, sprint_clip());
  const bool up = canShoot || walker.hideWeapon || walker.crouched ||
                  (walker.midPos < walker.standingCamHeight && walker.proneRisen) || sights.reloading ||
                  walker.cancelSprint || !walker.moving;
  const float speed = PistolSprintAnim ? 4.0f : 2.0f;
  // The fades start only when the wanted pose changes, since starting a cross-fade afresh on every
  // frame would hold it at its beginning.
  if (up && sprintAnimState) {
    inv.sprintSwitchTime = now;
    if (pose) {
      // A clip left running goes on counting past its end. From 3.2 the reversed pose would have
      // to unwind 2.2 lengths before it moved, so it is set back to the end first; the other
      // direction does the same at 0.
      if (pose->normalized_time() > 1) pose->set_normalized_time(1);
      pose->set_speed(-speed);
      anim->cross_fade(sprint_clip(), kFadeTime);
    }
    sprintAnimState = false;
  } else if (!up && !sprintAnimState) {
    inv.sprintSwitchTime = now;
    if (pose) {
      if (pose->normalized_time() < 0) pose->set_normalized_time(0);
      pose->set_speed(speed);
      anim->cross_fade(sprint_clip(), kFadeTime);
    }
    sprintAnimState = true;
    if (inv.switching && sights.reloading)
      if (Animation* wanim = WeaponAnimationComponent.get(); wanim && wanim->state("Reload"))
        wanim->cross_fade("Reload", kFadeTime);
  }
}

// ------------------------------------------------------------------------- phases C to E

namespace {
// A damped spring toward `target` in degrees (the shortest way round), as the common engine's
// SmoothDampAngle: `vel` carries the speed between calls.
float smooth_damp_angle(float current, float target, float& vel, float smooth_time, float dt) {
  // Adding 540 before the modulo and taking off 180 after it gives the shortest turn: from 350 to
  // 10 the steps are -340, 200, 200 and 20. fmod keeps the sign of its operand, so this holds
  // while target - current is at least -540.
  float delta = std::fmod(target - current + 540.0f, 360.0f) - 180.0f;
  target = current + delta;
  smooth_time = std::max(0.0001f, smooth_time);
  const float omega = 2.0f / smooth_time;
  const float x = omega * dt;
  // Approximates the decay exp(-x) with a polynomial. With a smoothing time of 0.14 at 60 frames a
  // second, x is 0.238 and the factor is about 0.79. The spring stays steady even on a long frame,
  // because a larger x only makes the factor smaller.
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (vel + omega * change) * dt;
  vel = (vel - omega * temp) * e;
  float out = target + (change + temp) * e;
  // A result that is not finite lands on the target and clears the speed. vel is carried between
  // calls, so one bad value would spoil the frames that follow.
  if (!std::isfinite(out)) {
    vel = 0;
    out = target;
  }
  return out;
}
// The same wrap as above, for angles at rest: 350 to 10 gives 20, and exactly half a turn comes
// out as -180.
float signed_angle(float from, float to) { return std::fmod(to - from + 540.0f, 360.0f) - 180.0f; }
}  // namespace

bool WeaponBehavior::third() const { return CameraControlComponent && CameraControlComponent->thirdPersonActive; }

Vec3 WeaponBehavior::camera_forward() const { return mainCamTransform->transform().forward(); }

// The order matters in its second half: pull_and_release and offhand_melee run before trigger,
// which reads the doReleaseFire and meleeActive they set. A released throw can thus leave on the
// frame it falls due.
void WeaponBehavior::phase_c(float now, float dt) {
  // 1. Muzzle flash fading.
  Renderer* flash = muzzleRendererComponent.get();
  if (!muzzleFlash || third()) {
    if (flash) flash->set_enabled(false);
  } else if (flash && flash->enabled()) {
    if (muzzleFlashColor.a > 0) {
      muzzleFlashColor.a = std::max(muzzleFlashColor.a - muzzleFlashReduction * dt, 0.0f);
      if (MaterialRef m = flash->material()) {
        m->set_color("_TintColor", muzzleFlashColor);
        Color c = m->color();
        // The material's own alpha is twice the tint's, capped at 1: a tint of 0.3 gives 0.6, and
        // the flash keeps full alpha until the tint drops below 0.5.
        c.a = std::min(1.0f, muzzleFlashColor.a * 2);
        m->set_color(c);
      }
    }
    if (muzzleFlashColor.a <= 0) flash->set_enabled(false);
  }
  // 2. Muzzle light fading.
  if (Light* light = muzzleLightComponent.get(); light && !third() && light->enabled()) {
    // The light holds for muzzleLightDelay and then falls from the 8 that MuzzFlash sets. With a
    // reduction of 100 it is out 0.08 seconds later.
    if (light->intensity > 0 && now - shootStartTime > muzzleLightDelay) light->intensity -= muzzleLightReduction * dt;
    if (light->intensity <= 0) light->set_enabled(false);
  }
  InputControl& in = *InputComponent;
  // 3. The reload request.
  if (in.reloadPress && !IronsightsComponent->reloading && ammo >= 1 && doReload && bulletsLeft < bulletsPerClip &&
      now - shootStartTime > fireRate && !in.fireHold) {
    sprintReloadState = true;
    start_reload();
  }
  // 4-7.
  pull_and_release(now, dt);
  offhand_melee(now);
  trigger(now);
  // 8.
  if (now - shootStartTime > 0.2f) shooting = false;
}

// Works a weapon that fires on release in three stages. Holding plays Pull and builds up the hold;
// letting go plays Fire and stamps releaseTimer; after releaseTime, doReleaseFire tells trigger to
// fire. For the grenade, the inventory's pullGrenadeState can stand in for the trigger.
void WeaponBehavior::pull_and_release(float now, float dt) {
  FPSRigidBodyWalker& walker = *FPSWalkerComponent;
  PlayerWeapons& inv = *PlayerWeaponsComponent;
  InputControl& in = *InputComponent;
  if (!fireOnRelease || ammo < 1 || meleeActive || inv.displayingGrenade || walker.holdingObject ||
      walker.hideWeapon || hideAnimState)
    return;
  Animation* wanim = WeaponAnimationComponent.get();
  Animation* cam = CameraAnimationComponent.get();
  const bool grenade = weaponNumber == inv.grenadeWeapon;
  auto cam_clip = [&](const char* name, float speed, float fade) {
    if (!cam || !cam->state(name)) return;
    cam->rewind(name);
    cam->state(name)->set_speed(speed);
    cam->cross_fade(name, fade);
  };
  if (((in.fireHold && !inv.offhandThrowActive) || (grenade && inv.pullGrenadeState)) &&
      now - shootStartTime > fireRate && now > releaseTimer + releaseTime) {
    // Half a second of a maxHoldTime of 2 gives a fireHoldMult of 0.25. launch_projectile scales
    // throw force, arrow damage and grenade fuse by it.
    if (fireHoldTimer < maxHoldTime) {
      fireHoldTimer += dt;
      // The hold fraction; a hold time of 0 or less counts as a full hold at once.
      fireHoldMult = maxHoldTime > 0 ? std::min(1.0f, fireHoldTimer / maxHoldTime) : 1.0f;
    }
    // With both flags down no pull is under way, so the clip, the camera moves and the sound start
    // once per hold and not on each frame of it.
    if (!pullAnimState && !releaseAnimState) {
      if (wanim)
        if (AnimationState* pull = wanim->state("Pull")) {
          pull->set_layer(1);
          wanim->rewind("Pull");
          pull->set_speed(PullAnimSpeed * (inv.offhandThrowActive ? 1.25f : 1.0f));
          wanim->cross_fade("Pull", kFadeTime);
        }
      if (doCamPullAnim1) cam_clip("CameraMeleeSwingRight", CamPullAnim1speed, kFadeTime);
      if (doCamPullAnim2) cam_clip("CameraSwitch", CamPullAnim2speed, 0.1f);
      if (pullSnd) play_other(pullSnd);
      pullAnimState = releaseAnimState = true;
      pullTimer = now;
      fireOnReleaseState = true;
      doReleaseFire = false;
    }
    // Letting go of the grenade button ends the inventory's pull. A later frame then takes the
    // release branch below.
    if (grenade && inv.pullGrenadeState && !in.grenadeHold) inv.pullGrenadeState = false;
  } else if (fireOnReleaseState && now > pullTimer + pullTime && now > startTime + readyTimeAmt) {
    // A quick tap does not cut the pull short: the release waits until pullTime has passed since
    // the pull began and the weapon's ready delay is over.
    pullAnimState = false;
    releaseTimer = now;
    if (doReload && IronsightsComponent->reloading) {
      // A reload under way swallows the release. The pull is dropped without its Fire clip, and
      // the test below leaves doReleaseFire alone for as long as the reload lasts.
      fireOnReleaseState = false;
    } else {
      if (wanim)
        if (AnimationState* fire = wanim->state("Fire")) {
          fire->set_time(0);
          fire->set_layer(1);
          wanim->rewind("Fire");
          fire->set_speed(fireAnimSpeed);
          wanim->cross_fade("Fire", 0.15f, PlayMode::stop_all);
        }
      if (doCamReleaseAnim1) cam_clip("CameraMeleeSwingRight", CamReleaseAnim1speed, kFadeTime);
      if (doCamReleaseAnim2) cam_clip("CameraSwitch", CamReleaseAnim2speed, 0.1f);
      fireOnReleaseState = false;
    }
  }
  if (!fireOnReleaseState && now > releaseTimer + releaseTime) {
    // releaseAnimState lets this run once per release; left set, it would ask for another shot on
    // each later frame.
    if (releaseAnimState) {
      if (!(doReload && IronsightsComponent->reloading)) {
        doReleaseFire = true;
        if (AudioSource* o = otherfx.get()) o->stop();
      }
      releaseAnimState = false;
    }
    if (grenade && inv.offhandThrowActive && doReleaseFire) inv.grenadeThrownState = true;
  }
}

// A blow with the weapon in hand. It sets meleeActive and calls Fire itself, without going through
// trigger, and keeps the flag up for meleeAttackTime.
void WeaponBehavior::offhand_melee(float now) {
  FPSRigidBodyWalker& walker = *FPSWalkerComponent;
  InputControl& in = *InputComponent;
  if (!offhandMeleeAttack || walker.holdingObject || !(MouseLookComponent->inputY > -70 || allowDownwardMelee)) return;
  // A gun with nothing in clip or reserve can turn a trigger press into a blow, if meleeIfNoAmmo
  // allows it.
  const bool asked = in.meleePress || (meleeIfNoAmmo && gun() && ammo == 0 && bulletsLeft == 0 && in.firePress);
  if (asked && !meleeActive && now - shootStartTime > fireRate && now > lastMeleeTime + meleeAttackTime &&
      !PlayerWeaponsComponent->offhandThrowActive && fireHoldMult == 0 && now > startTime + readyTimeAmt &&
      (!walker.prone || !walker.moving) && !burstState) {
    log::info("xcxcxcxcxcxcxcx");
    meleeActive = true;
    // With the firing clock at 0 the rate test in Fire counts the last shot as long past, so the
    // blow is scheduled for the present moment.
    nextFireTime = lastFireTime = 0;
    lastMeleeTime = now;
    meleeBlendState = true;
    stop_reload();
    IronsightsComponent->reloading = false;
    if (AudioSource* o = otherfx.get()) o->set_clip(ClipRef{});
    if (Animation* cam = CameraAnimationComponent.get()) {
      for (const char* c : {"Reload", "CameraReloadAK47", "CameraReloadPistol", "CameraReloadMP5"})
        if (cam->state(c)) cam->rewind(c);
    }
    if (Animation* wanim = WeaponAnimationComponent.get())
      for (const char* c : {"Reload", "Fire"})
        if (AnimationState* s = wanim->state(c)) s->set_normalized_time(1);
    log::info("FIRE111111111");
    Fire();
  }
  if (meleeActive && now > lastMeleeTime + meleeAttackTime) {
    // Range and damage are read from meleeActive when the blow lands, so meleeAttackTime has to
    // outlast offhandMeleeDelay, plus 0.15 seconds from a sprint. If it were shorter, the blow
    // would land with the weapon's ordinary values.
    meleeActive = false;
    if (shell_by_shell() && meleeBlendState) {
      if (Animation* wanim = WeaponAnimationComponent.get(); wanim && wanim->state("Ready")) {
        wanim->cross_fade("Ready", kFadeTime);
        wanim->state("Ready")->set_normalized_time(1);
      }
      meleeBlendState = false;
    }
  }
}

void WeaponBehavior::trigger(float now) {
  InputControl& in = *InputComponent;
  // The trigger counts as open when the button is up, when a release weapon has no shot due or has
  // clicked under water, and when a blow is running under a held button. The latches of the last
  // press are cleared then.
  const bool open = (!in.fireHold && !fireOnRelease) || (fireOnRelease && (!doReleaseFire || waterFireState)) ||
                    (in.fireHold && !fireOnRelease && meleeActive);
  if (open) {
    burstHold = false;
    semiState = false;
  } else if (semiAuto) {
    if (!semiState) {
      log::info("FIRE222222222");
      // Held while the weapon is still being drawn (or reloaded) no shot leaves: the press stays
      // live and fires once the weapon is ready, rather than waiting for a release.
      const int before = fires_;
      Fire();
      semiState = fires_ != before;
    }
  } else if (burstFire) {
    // burstHold ties one burst to one press: it stays up after the burst until the trigger opens,
    // so holding on does not begin another.
    if (!burstState && !burstHold) {
      burstState = true;
      if (burstShotsFired < burstShots) burstHold = true;
    }
  } else {
    log::info("FIRE333333");
    Fire();
  }
  // This stands outside the trigger test, so a burst of 3 runs on to its third shot after the
  // button is let go. FireOneShot does the counting.
  if (burstState && burstFire) {
    const AnimationState* rifle_pose = clip(AnimationComponent.get(), "RifleSprinting");
    const bool ready = canShoot && !IronsightsComponent->reloading && !PlayerWeaponsComponent->switching &&
                       (!rifle_pose || rifle_pose->normalized_time() <= 0.35f) && now >= startTime + readyTimeAmt;
    // A burst that meets a sprint, a reload or a weapon switch is given up, not resumed later.
    if (!ready) {
      burstShotsFired = 0;
      burstState = false;
    }
    if (burstShotsFired >= burstShots) {
      burstShotsFired = 0;
      burstState = false;
    } else if (burstState) {
      log::info("FIRE444444");
      Fire();
    }
  }
}

// The soldier is dead and pull_and_release no longer runs, so a throw that was due is ended here.
// The inventory's offhand flag would otherwise stay set.
void WeaponBehavior::phase_c_dead() {
  Animation* wanim = WeaponAnimationComponent.get();
  if (doReleaseFire) {
    if (wanim && wanim->state("Pull")) wanim->stop("Pull");
    PlayerWeaponsComponent->offhandThrowActive = false;
  }
  if (wanim && wanim->state("Fire")) wanim->stop("Fire");
}

// A spring with a smoothing time of 0.14 brings the weapon back to its rest angles. The pivot's
// offset enters here in y alone; its z part goes into the roll in late_update.
void WeaponBehavior::phase_d() {
  const float dt = time().smooth_delta_time;
  const Vec3 sway = WeaponPivotComponent->animOffsetTarg;
  gunAngles.x = smooth_damp_angle(gunAngles.x, gunAnglesTarget.x, gunAngleVel.x, 0.14f, dt);
  gunAngles.y = smooth_damp_angle(gunAngles.y, gunAnglesTarget.y + sway.y, gunAngleVel.y, 0.14f, dt);
  gunAngles.z = smooth_damp_angle(gunAngles.z, gunAnglesTarget.z, gunAngleVel.z, 0.14f, dt);
  object().transform().set_local_euler_angles(gunAngles);
}

// Runs for bare hands and for a dead soldier too. The spot takes the base's rotation on every
// frame, so it follows the weapon even while the light is off.
void WeaponBehavior::phase_e() {
  if (Light* s = spot.get(); s && lightBaseObj) {
    Quat r = lightBaseObj->transform().rotation();
    if (flipLightFacing) r = r * Quat::euler(0, 180, 0);
    s->object().transform().set_rotation(r);
  }
  InputControl& in = *InputComponent;
  // The zoom button works as a second light switch on weapons with useZoomSwitch.
  if (in.flashlightPress || (in.zoomPress && useZoomSwitch)) {
    click();
    lightOn = !lightOn;
    if (Renderer* r = lightConeMesh.get()) r->set_enabled(lightOn);
    if (Light* l = spot.get()) l->set_enabled(lightOn);
    if (Light* l = point.get()) l->set_enabled(lightOn);
  }
}

// Rolls the model about the muzzle's axis: back towards its neutral angle, with sway, strafing and
// bob mixed in unless the weapon is zoomed. Free aiming and paused time leave it where it is.
void WeaponBehavior::late_update() {
  if (!set_up_ || !doWeaponRoll) return;
  const Time& t = time();
  if (t.time_scale <= 0 || t.delta_time <= 0 || MouseLookComponent->dzAiming) return;
  const float now = float(t.time);
  const float dt = t.smooth_delta_time;
  FPSPlayer& player = *FPSPlayerComponent;
  FPSRigidBodyWalker& walker = *FPSWalkerComponent;
  const bool zoomed = player.zoomed;
  // 1-3.
  rollBobAmt = walker.canRun && walker.sprintActive ? sprintRollBob
               : (!zoomed || IronsightsComponent->reloading || !gun()) ? walkRollBob
                                                                        : zoomRollBob;
  rollSmoothSpeedAmt = !gun() && zoomed ? 0.2f : rollSmoothSpeed;
  // The block and backstab tilts wait until the fire interval is over, so that they do not bend
  // the swing.
  if (now > shootStartTime + fireRate) {
    if (zoomIsBlock && zoomed) weapRollAmt = player.canBackstab ? backstabRoll : blockRoll;
    else weapRollAmt = player.canBackstab ? backstabRoll : 0;
  } else {
    weapRollAmt = 0;
  }
  // 4-5.
  strafeSmoothed += (walker.inputX - strafeSmoothed) * std::clamp(7 * dt, 0.0f, 1.0f);
  Transform& mesh = weaponMesh->transform();
  // Measured from the wanted roll to the present one. With a wanted 10 and the mesh at 25 this is
  // 15, and the minus sign in the turn below works it off.
  rollNeutralAngle = signed_angle(initialRollAngle + weapRollAmt, mesh.local_euler_angles().z);
  // Scales the per-frame amounts below to a 60-frame second: 1 at 60 frames a second and 2 at 30.
  const float d = dt * 60;
  // 6.
  float target;
  if (!zoomed || zoomIsBlock) {
    target = d * (rollNeutralAngle * rollSmoothSpeedAmt + IronsightsComponent->side * rollSwayAmt +
                  WeaponPivotComponent->animOffsetTarg.z - strafeSmoothed * strafeRoll +
                  IronsightsComponent->dampOrg * -2.5f * rollBobAmt);
  } else {
    target = d * rollNeutralAngle * rollSmoothSpeedAmt;
    const Vec3 p = mesh.local_position();
    const Vec3 to = weaponMeshInitalPos - p;
    // The mesh glides home at 0.05 units a second. The last step lands exactly on the rest
    // position, so it does not swing to and fro around it.
    const float step = 0.05f * dt;
    mesh.set_local_position(to.length() <= step ? weaponMeshInitalPos : p + to.normalized() * step);
  }
  rollRot = smooth_damp_angle(rollRot, target, rollVel, std::max(dt, 1e-4f), dt);
  // 7. Turned about the muzzle's (or the shot origin's) forward axis through its position.
  GameObject* axis_obj = muzzleFlash ? muzzleFlash.get() : shotOrigin.get();
  if (!axis_obj || rollRot == 0 || !std::isfinite(rollRot)) return;
  const Vec3 axis = axis_obj->transform().forward();
  const Vec3 pivot = axis_obj->transform().position();
  const Quat turn = Quat::axis_angle(axis, -rollRot * dt);
  // Position and rotation take the same turn about the pivot, so the muzzle stays in place while
  // the rest of the model swings round it.
  mesh.set_position(pivot + turn * (mesh.position() - pivot));
  mesh.set_rotation(turn * mesh.rotation());
}

// --------------------------------------------------------------------------------- firing

ObjectPool* WeaponBehavior::pool_with(int index, const char* field) {
  // The pool is looked up on first use and again whenever the reference is empty. Callers get null
  // for an index outside the pool and have to leave out their projectile or shell.
  if (!pool_) pool_ = world().find_object_of_type<ObjectPool>();
  ObjectPool* p = pool_.get();
  if (p && index >= 0 && index < p->pool_count()) return p;
  // Skipped with one line per unknown index, not one a shot.
  if (unknown_pool_warned_ != index) {
    unknown_pool_warned_ = index;
    log::warn("{}: {} {} is not a pool of the scene's object pool; skipped", object().path(), field, index);
  }
  return nullptr;
}

// Callers may ask on every frame. The tests that follow turn a request away without a return
// value, and trigger compares fires_ before and after to learn whether one got through.
void WeaponBehavior::Fire() {
  FPSRigidBodyWalker& walker = *FPSWalkerComponent;
  Ironsights& sights = *IronsightsComponent;
  const float now = float(time().time);
  // 1.
  if (!meleeActive) {
    // A weapon that reloads is empty when its clip is, one that does not when its reserve is. A
    // blow needs no rounds and passes by both tests.
    if (doReload ? bulletsLeft <= 0 : ammo <= 0) return;
    if (semiAuto && semiState) return;
  }
  // 2.
  if (CameraControlComponent->rotating) return;
  // 3.
  if (walker.holdingBreath && !meleeActive && !(fireableUnderwater && !walker.lowerGunForSwim)) {
    // Under water a press gives one click and no shot. waterFireState then makes trigger treat a
    // release weapon as open until the button is let go.
    if (cantFireState) {
      click();
      waterFireState = true;
      cantFireState = false;
    }
    return;
  }
  // 4.
  if (!meleeActive && (doReload || ammo <= 0) && (sights.reloading || shell_by_shell())) {
    // A magazine reload blocks the shot outright. A shell reload gives way once the clip holds two
    // steps and a reloadTime has passed since the last one: with a step of 1, from two shells on.
    if (!shell_by_shell()) {
      if (sights.reloading) return;
    } else if (!sights.reloading) {
      if (bulletsLeft <= 0) return;
    } else if (!(bulletsLeft >= 2 * bulletsToReload && now > reloadEndTime + reloadTime)) {
      return;
    }
  }
  // 5-7.
  if (!((canShoot && !PlayerWeaponsComponent->switching) || doReleaseFire || meleeActive)) return;
  // The recovery after a sprint does not hold back a release shot or a blow. The ready delay on
  // the next line applies to all of them.
  if (!(now > recoveryTime + recoveryTimeAmt || doReleaseFire || meleeActive)) return;
  if (!(now > startTime + readyTimeAmt)) return;
  // 8. The firing clock: the audio clock, or game time while the audio clock stands still.
  const double audio = AudioSystem::clock(world());
  // An audio clock that still equals the sample taken in readiness is not moving. The schedule
  // then goes over to game time and starts from 0, because times from one clock mean nothing on
  // the other.
  if (audio == oldTime) {
    time_ = now;
    if (!audioDisabled) {
      lastFireTime = nextFireTime = 0;
      audioDisabled = true;
    }
  } else {
    audioDisabled = false;
    time_ = audio;
  }
  // 9-11.
  if (time_ < lastFireTime + double(fireRate) * 0.8) return;
  // After a pause the next shot is due now. Without this, nextFireTime would lag behind and a held
  // trigger would fire quickly until it had caught up.
  if (time_ > lastFireTime + firingPauseMinimumTime) nextFireTime = time_;
  // In slow motion the interval is also measured in game time, so the rate of fire slows down with
  // the scene.
  if (time().time_scale < 1 && now < shootStartTime + fireRate) return;
  // 12.
  if (!(time_ > nextFireTime - schedulingTime)) return;
  // The shot passes a little before its moment: at a rate of 0.1, after a shot planned for 5.00, a
  // frame at 5.08 may plan the one for 5.10 if schedulingTime is over 0.02. Each shot also draws a
  // new pitch, which phase_b hands to the sources.
  firePitch = world().random().range(0.96f, 1.0f);
  const float v = sound_volume();
  if (meleeActive) {
    if (AudioSource* f = firefx.get()) f->play_one_shot(meleeSnd, v * fireVol);
    silentShots = true;
  } else {
    // While the audio clock stands still a report plays at once: a game-time value is no
    // moment on the audio clock.
    if (time().time_scale == 1 && !audioDisabled) PlayerAltAutoFireSources(nextFireTime);
    else if (AudioSource* f = firefx.get()) f->play_one_shot(fireSnd, v * fireVol);
    silentShots = initialSilentShots;
  }
  ++fires_;
  lastFireTime = nextFireTime;
  // Counted from the planned time, not from this frame, so that uneven frames do not add up: 5.00,
  // 5.10, 5.20.
  nextFireTime += fireRate;
  if (shell_by_shell()) {
    // Firing breaks the shell reload off, so its times and count go back to the start. The next
    // reload then loads its first step without waiting.
    reloadStartTime = reloadEndTime = reloadLastStartTime = -16;
    bulletsReloaded = 0;
  }
  // A shot still waiting out a delay gives way to the new one, so the sequences do not overlap.
  stop_sequence("FireOneShot");
  start_sequence("FireOneShot", FireOneShot());
  stop_reload();
  sights.reloading = false;
  if (AudioSource* o = otherfx.get()) o->set_clip(ClipRef{});
  if (gun() && !meleeActive) {
    ++bulletsJustFired;
    if (!third()) MuzzFlash();
    if (spawnShell) start_sequence("SpawnShell", SpawnShell());
  }
  if (walker.holdingObject) return;
  // This is game time, while lastFireTime may be on the audio clock. The reload, pull and melee
  // conditions measure the fire interval from here.
  shootStartTime = now;
  shooting = true;
  doReleaseFire = false;
}

// Two sources take turns, so one report can ring out while the next is already scheduled on the
// other. Both get the clip each time, since a blow, a reload or another weapon may have changed
// what they hold.
void WeaponBehavior::PlayerAltAutoFireSources(double playTime) {
  AudioSource* a1 = autoFireAsource1.get();
  AudioSource* a2 = autoFireAsource2.get();
  if (AudioSource* f = firefx.get()) f->set_clip(fireSnd);
  if (a2) a2->set_clip(fireSnd);
  AudioSource* src = curAutofireAsource ? a1 : a2;
  if (src) {
    src->set_volume(sound_volume() * fireVol);
    src->play_scheduled(playTime);
  }
  curAutofireAsource = !curAutofireAsource;
}

// The direction need not have unit length. Writing the test as !(length > 0) refuses NaN along
// with zero and negative lengths.
bool WeaponBehavior::cast(Vec3 from, Vec3 dir, float length, LayerMask mask, RaycastHit& hit) const {
  PhysicsWorld* physics = PhysicsWorld::of(world());
  const Vec3 d = dir.normalized();
  // A zero direction (target and eye in one point) or a broken value never reaches Bullet.
  if (!physics || d.length_squared() == 0 || !from.is_finite() || !(length > 0) || !std::isfinite(length)) return false;
  return physics->raycast(from, d, &hit, length, mask, TriggerQuery::ignore);
}

// The thick counterpart of cast, used for melee. It works with bulletMask throughout, and a radius
// of 0 or less counts as a miss.
bool WeaponBehavior::sweep(Vec3 from, float radius, Vec3 dir, float length, RaycastHit& hit) const {
  PhysicsWorld* physics = PhysicsWorld::of(world());
  const Vec3 d = dir.normalized();
  if (!physics || d.length_squared() == 0 || !from.is_finite() || !(length > 0) || !(radius > 0)) return false;
  return physics->sphere_cast(from, radius, d, &hit, length, bulletMask, TriggerQuery::ignore);
}

Sequence WeaponBehavior::FireOneShot() {
  // Fixed at the start because the waits below can outlast meleeActive: clip, delay and the single
  // pass at the end must all belong to the same kind of attack.
  const bool offhand = meleeActive;
  const bool melee = !gun() || offhand;
  // 1.
  if (offhand && FPSWalkerComponent->sprintActive) co_await wait_seconds(0.15);
  // Counted after the sprint delay, so a blow stopped during that wait is left out here although
  // fires_ has it.
  ++shots_;
  // 2.
  hitCount = 0;
  Animation* wanim = WeaponAnimationComponent.get();
  Animation* cam = CameraAnimationComponent.get();
  auto play = [](Animation* a, const char* name, float speed, float fade) {
    if (!a || !a->state(name)) return;
    a->rewind(name);
    a->state(name)->set_speed(speed);
    a->cross_fade(name, fade);
  };
  if (melee) {
    // 3. The swing, left and right in turn.
    if (offhand || (!swingSide && !FPSPlayerComponent->canBackstab)) {
      // A blow with a gun uses the left camera swing and leaves swingSide alone. A melee weapon
      // changes sides each time, except that a possible backstab takes the right swing.
      play(cam, "CameraMeleeSwingLeft", 1.6f, kFadeTime);
      if (offhand) {
        play(wanim, "Melee", meleeAnimSpeed, 0.1f);
      } else {
        play(wanim, "MeleeSwingLeft", fireAnimSpeed, 0.1f);
        swingSide = true;
      }
    } else {
      play(cam, "CameraMeleeSwingRight", 1.7f, kFadeTime);
      play(wanim, "MeleeSwingRight", fireAnimSpeed, 0.1f);
      swingSide = false;
    }
    // The hit is looked for after the swing has had time to arrive, so it goes where the soldier
    // is looking then, not where he looked at the press.
    co_await wait_seconds(offhand ? offhandMeleeDelay : meleeSwingDelay);
  } else {
    // 4.
    if (useWeaponKick) {
      // useWeaponKick governs the Fire clip as well as the kick of the view.
      play(wanim, "Fire", fireAnimSpeed, fireAnimFadeSpeed);
      WeaponKick();
    }
    // One round is spent per shot, before the pellets: a shotgun with 8 of them takes 1 from the
    // clip, or from the reserve if it does not reload.
    if (doReload) --bulletsLeft;
    else --ammo;
    if (burstFire) ++burstShotsFired;
  }
  // 5.
  const bool tp = third();
  const Transform& player = playerObj->transform();
  // The third-person starting point, 0.8 above the player's position along his own up axis, so
  // shots leave the soldier and not the camera behind him.
  const Vec3 eye = player.position() + player.up() * 0.8f;
  const int pellets = std::max(1, projectileCount);
  for (int i = 0; i < pellets; ++i) {
    pellet(eye, melee, tp);
    // A blow strikes once, whatever projectileCount says.
    if (offhand) break;
  }
}

// Sends out one pellet, as a ray when the pool index is 0, as a sweep for melee and as a pooled
// projectile otherwise. direction and lookDirection are members because launch_projectile reads
// them next.
void WeaponBehavior::pellet(Vec3 eye, bool melee, bool tp) {
  const Transform& camt = mainCamTransform->transform();
  const Vec3 cam = camt.position();
  const Vec3 fwd = camt.forward();
  // a-b.
  direction = SprayDirection();
  RaycastHit hit;
  const Vec3 aim = fwd + direction;
  // With nothing in the way, the aim point lies 20 times aim ahead. The cast below starts as far
  // in front of the camera as the eye is away, so in third person an object between camera and
  // soldier does not catch the aim.
  Vec3 target = cam + aim * 20.0f;
  if (cast(cam + fwd * distance(cam, eye), aim, range, bulletMask, hit)) target = hit.point;
  const Vec3 to = (target - eye).normalized();
  lookDirection = to.length_squared() > 0 ? to : fwd;
  const bool dz = MouseLookComponent->dzAiming;
  if (projectilePoolIndex == 0 && !melee) {
    // c. Hitscan.
    Vec3 along = tp ? lookDirection : dz ? weaponLookDirection + direction : direction;
    // A direction without length would make cast report a miss, so the camera's forward takes its
    // place.
    if (along.normalized().length_squared() == 0) along = fwd;
    if (cast(tp ? eye : cam, along, range, bulletMask, hit)) {
      GameObject* hit_obj = hit.object.get();
      const bool water = hit_obj && hit_obj->compare_tag("Water");
      const Vec3 point = hit.point;
      HitObject(hit, tp ? lookDirection : weaponLookDirection + direction, false);
      // The second ray starts 0.01 past the water's surface and its mask leaves water out, so it
      // finds what lies below. HitObject then deals damage there but adds no second impact or
      // mark.
      RaycastHit under;
      if (water && cast(point + direction.normalized() * 0.01f, direction, range, liquidMask, under))
        HitObject(under, tp ? lookDirection : weaponLookDirection + direction, true);
    }
    if (useTracers)
      if (WeaponEffects* fx = WeaponEffectsComponent.get()) {
        if (tp) {
          if (VisibleBody* vb = VisibleBodyComponent.get(); vb && vb->weaponModel) {
            const Transform& wm = vb->weaponModel->transform();
            fx->BulletTracers(lookDirection, wm.position() + wm.up() * 0.2f, tracerDistTp, 0, true);
          }
        } else {
          // The first-person tracer starts from offsets to the camera, not from the model's
          // muzzle.
          const Vec3 from = cam + camt.right() * tracerOffset.x + camt.up() * tracerOffset.y + fwd * smokeForward +
                            weaponLookDirection * tracerOffset.z;
          fx->BulletTracers(weaponLookDirection + direction, from, tracerDist, tracerSwimDist, true);
        }
      }
    return;
  }
  if (melee) {
    // d. The sweep, then a ray.
    rangeAmt = meleeActive ? offhandMeleeRange : range;
    // Thin compared with the body: a capsule radius of 0.4 gives a sweep of 0.12.
    const float radius = capsule ? capsule->radius() * 0.3f : 0.1f;
    const float height_mod = FPSWalkerComponent->playerHeightMod;
    if (tp) {
      // The camera stands back by this distance in third person, so it is added to the reach;
      // otherwise part of it would be used up before the soldier.
      const float zd = CameraControlComponent->zoomDistance;
      if (sweep(cam, radius, fwd, rangeAmt + zd + rangeAmt * height_mod * 0.5f, hit) ||
          cast(cam, fwd, rangeAmt + zd, bulletMask, hit))
        HitObject(hit, fwd, false);
    } else {
      // The sweep reaches further as playerHeightMod grows: a range of 2 with a modifier of 0.5
      // gives 2.5. The plain ray, at the bare range, is tried only if the sweep finds nothing.
      const Vec3 along = weaponLookDirection + direction;
      if (sweep(cam, radius, along, rangeAmt + rangeAmt * height_mod * 0.5f, hit) ||
          cast(cam, along, rangeAmt, bulletMask, hit))
        HitObject(hit, direction, false);
    }
    return;
  }
  // e.
  launch_projectile(tp);
}

// Takes a projectile from the pool, clears its old motion and throws it with the force of the
// hold. The hold is used up here, so each throw starts from zero.
void WeaponBehavior::launch_projectile(bool tp) {
  ObjectPool* p = pool_with(projectilePoolIndex, "projectilePoolIndex");
  if (!p) return;
  const bool dz = MouseLookComponent->dzAiming;
  const float s = dz ? 0.5f : projSpawnForward;
  const Transform& camt = mainCamTransform->transform();
  const Transform& player = playerObj->transform();
  const Vec3 at = tp ? player.position() + player.forward() * s + player.up() * 0.8f : camt.position() + camt.forward() * s;
  GameObject* proj = p->SpawnPooledObj(projectilePoolIndex, at, tp ? player.rotation() : camt.rotation());
  if (!proj) return;
  projectile = proj;
  // The projectile appears close to the soldier. Without this it could strike his own capsule on
  // the way out.
  if (PhysicsWorld* physics = PhysicsWorld::of(world()))
    if (CapsuleCollider* cap = FPSWalkerComponent->capsule.get())
      for (Collider* c : proj->get_components_in_children<Collider>(true)) physics->ignore_collision(*c, *cap);
  if (ArrowProjectile* arrow = proj->get_component<ArrowProjectile>()) {
    // Called ahead of the assignments below, so nothing it sets can overwrite them.
    arrow->InitializeProjectile();
    arrow->damageAddAmt = fireHoldMult * arrow->damageAdd;
    // The hold's share of the throw; a launcher with no force of its own takes the whole hold.
    arrow->velFactor = projectileForce != 0 ? projectileForce * fireHoldMult / projectileForce : fireHoldMult;
    arrow->objectPoolIndex = projectilePoolIndex;
    const Camera* view = GameController::instance && GameController::instance->fpsCamera
                             ? GameController::instance->fpsCamera->get_component<Camera>()
                             : nullptr;
    arrow->visibleDelay = ((view && view->near_clip < 0.1f) || tp) ? (dz ? 0.0f : 0.2f) : 0.0f;
  }
  Rigidbody* body = proj->get_component<Rigidbody>();
  projBody = body;
  // With a projectileForce of 30, a minimum of 5 and half a hold the throw has 20. A weapon
  // without pullProjectileForce throws at full force however short the hold.
  const float f = pullProjectileForce ? projectileForce * fireHoldMult + minimumProjForce : projectileForce;
  projectileForceAmt = f;
  if (body) {
    // A pooled body may still carry the motion of its last flight, which would add to the new
    // impulse.
    body->set_velocity({});
    body->set_angular_velocity({});
    Vec3 dir = tp ? lookDirection : direction.normalized();
    if (dir.length_squared() == 0) dir = camt.forward();
    body->add_force(dir * f, ForceMode::impulse);
    if (projRotUp > 0 || projRotSide > 0) {
      body->set_max_angular_velocity(10);
      Random& r = world().random();
      body->add_relative_torque(Vec3::up() * r.range(projRotSide, 1.5f * projRotSide), ForceMode::force);
      body->add_relative_torque(Vec3::right() * r.range(projRotUp, 1.5f * projRotUp), ForceMode::force);
    }
  }
  // Holding shortens the fuse: a fuseTime of 4 leaves 2.2 seconds after half a hold, and a full
  // hold leaves 0.2.
  if (GrenadeProjectile* g = proj->get_component<GrenadeProjectile>()) g->light(fuseTime * (1 - fireHoldMult) + 0.2f);
  fireHoldTimer = fireHoldMult = 0;
}

// The result is not of unit length: its forward part is 1 and the spread is the largest sideways
// part, so a spread of 0.05 strays up to 5 units each way at 100.
Vec3 WeaponBehavior::SprayDirection() {
  const bool zoomed = FPSPlayerComponent->zoomed;
  const bool single = fireModeSelectable && semiAuto;
  // A spread of 0.06 becomes 0.02 for a zoomed gun on automatic and 0.012 on selectable
  // semi-automatic. From the hip, semi-automatic halves it. Crouching then takes off another
  // quarter.
  float spread = zoomed && gun() ? (single ? shotSpread / 5 : shotSpread / 3) : (single ? shotSpread * 0.5f : shotSpread);
  if (FPSWalkerComponent->crouched) spread *= 0.75f;
  shotSpreadAmt = spread;
  float a = 1;
  if (useRecoilIncrease) {
    // A growth of 0 would divide by zero: it counts as a growth of 1.
    const float inc = aimDirRecoilIncrease != 0 ? aimDirRecoilIncrease : 1.0f;
    // The first shotsBeforeRecoil shots widen by a steady 1.2. With 4 of those and an increase of
    // 1.2, the sixth shot in a row has a factor of 3.
    a = bulletsJustFired <= shotsBeforeRecoil ? 1.2f
                                              : std::pow(float(bulletsJustFired - shotsBeforeRecoil + 1), 1.2f / inc);
    if (!std::isfinite(a)) a = 1;
  }
  Random& r = world().random();
  const float u = r.range(0.0f, 1.0f), v = r.range(0.0f, 1.0f);
  const Vec3 local{a * shotSpreadAmt * (1 - 2 * u), a * shotSpreadAmt * (1 - 2 * v), 1};
  // Turned by the weapon's own rotation, so gunAngles steer the shot as well as the model.
  const Vec3 out = object().transform().transform_direction(local);
  return out.is_finite() ? out : camera_forward();
}

// Works out one shot's kick from the stance and passes a share of it to the look controller. Third
// person has no kick.
void WeaponBehavior::WeaponKick() {
  if (third()) return;
  FPSRigidBodyWalker& walker = *FPSWalkerComponent;
  const bool dz = MouseLookComponent->dzAiming;
  if ((FPSPlayerComponent->zoomed || walker.prone) && gun()) {
    kickUpAmt = kickUp;
    kickSideAmt = kickSide;
    kickRollAmt = kickRoll;
  } else {
    kickRollAmt = kickRoll * 0.5f;
    // Firing from the hip multiplies the kick by 1.75, and by 2.75 when crouched and moving.
    const float f = walker.crouched && (horizontal != 0 || vertical != 0) ? 2.75f : 1.75f;
    kickUpAmt = kickUp * f;
    kickSideAmt = kickSide * f;
  }
  Random& r = world().random();
  const float side = r.range(-2 * kickSideAmt, 2 * kickSideAmt);
  // A kickUpAmt of 2 gives between 3 and 4, of which the view takes 0.3 to 0.4. The upward part
  // has no negative range, while the sideways part may go either way.
  const float up = r.range(1.5f * kickUpAmt, 2 * kickUpAmt);
  if (!dz) {
    const float w = r.range(0.0f, 1.0f);
    // The roll is drawn from the outer halves of its range on either side, so no shot comes out
    // without a visible tilt. The clamp caps the enlarged value at kickRollAmt again.
    const float roll = w > 0.5f ? r.range(kickRollAmt * 0.5f, kickRollAmt) : r.range(-kickRollAmt, -0.5f * kickRollAmt);
    randZkick = std::clamp(1.5f * roll, -std::abs(kickRollAmt), std::abs(kickRollAmt));
  }
  // The view kicks up by a tenth of the shot's kick; the look controller eases it back.
  MouseLook& look = *MouseLookComponent;
  kickRotation = Quat::euler(-up, side, 0);
  look.kick(up * 0.1f, side * 0.1f);
  if (useViewClimb && !dz) {
    float g = 1;
    if (useRecoilIncrease) {
      const float inc = viewKickIncrease != 0 ? viewKickIncrease : 1.0f;
      g = bulletsJustFired > shotsBeforeRecoil && !walker.prone
              ? std::pow(float(bulletsJustFired - shotsBeforeRecoil + 1), 1.2f / inc)
          : walker.prone ? 0.5f
                         : 1.2f;
      if (!std::isfinite(g)) g = 1;
    }
    // With up at 3 and viewClimbUp at 1 the extra climb is 0.375. With recoil growth on, the first
    // shots have a g of 1.2 and climb by 0.075.
    if (viewClimbUp > 0) look.kick(up * 0.125f * viewClimbUp * (useRecoilIncrease ? g / 6 : 1.0f), 0);
    // viewClimbRight pushes the same way on every shot, while the viewClimbSide part follows this
    // shot's random side kick.
    if (viewClimbSide > 0 || viewClimbRight > 0)
      look.kick(0, (viewClimbRight + side * 0.25f * viewClimbSide) * (useRecoilIncrease ? g * 0.5f : 1.0f));
  }
}

void WeaponBehavior::HitObject(const RaycastHit& hit, Vec3 directionArg, bool isSecondCast) {
  GameObject* obj = hit.object.get();
  if (!obj) return;
  const float step = time().fixed_delta_time;
  // 1. A push at the hit point: a force over one physics step, so a body takes force / 100 of
  // momentum whatever the step.
  if (Rigidbody* rb = hit.rigidbody.get(); rb && rb->use_gravity() && step > 0) {
    // At a force of 200 and a step of 0.02 the push is 100, which over that step comes to a
    // momentum of 2.
    const Vec3 push = directionArg * (float(force) / (step * 100));
    if (push.is_finite()) rb->add_force_at_position(push, hit.point, ForceMode::force);
  }
  // 2.
  damageAmt = meleeActive ? offhandMeleeDamage : float(damage);
  // 3. Damage by layer.
  Damage from_player = Damage::of(damageAmt, directionArg, mainCamTransform->transform().position(), &object(), true, false);
  Damage plain;
  plain.amount = damageAmt;
  plain.is_player = true;
  // Reports whether the object has a receiver of this kind, so that a case can try the next kind.
  // UpdateHitTime is called only when something took the damage.
  auto apply = [&](DamageKind kind, const Damage& d) {
    DamageReceiver* r = DamageReceiver::on(*obj, kind);
    if (r) {
      r->ApplyDamage(d);
      FPSPlayerComponent->UpdateHitTime();
    }
    return r != nullptr;
  };
  // The layer decides which receivers are asked. On layer 0 a falling target takes damage on its
  // own account, and then the first of breakable, explosive and mine that exists takes it too.
  switch (obj->layer()) {
    case 13:
      apply(DamageKind::character, from_player);
      apply(DamageKind::body_part, from_player);
      break;
    case 1:
      apply(DamageKind::breakable, plain);
      break;
    case 0:
      apply(DamageKind::falling_target, plain);
      if (!apply(DamageKind::breakable, plain) && !apply(DamageKind::explosive, plain)) apply(DamageKind::mine, plain);
      break;
    default:
      break;
  }
  // 4.
  if (isSecondCast) return;
  WeaponEffects* fx = WeaponEffectsComponent.get();
  if (!fx) return;
  const bool melee = !gun() || meleeActive;
  Collider* col = hit.collider.get();
  // Flesh shows impacts but no bullet marks. FireOneShot resets hitCount, so a shot of 8 pellets
  // shows three impacts and deals damage with all 8.
  if (obj->compare_tag("Flesh")) {
    // 5. At most three flesh impacts a shot.
    if (++hitCount <= 3) fx->ImpactEffects(col, hit.point - camera_forward() * 0.2f, false, melee, hit.normal);
    return;
  }
  // 6.
  fx->ImpactEffects(col, hit.point, false, melee, hit.normal);
  if (!col || !col->is_trigger()) fx->BulletMarks(hit, melee);
}

// Sets flash, light and smoke to full strength for one shot, and phase_c fades the flash and light
// afterwards. Under water the light and smoke are left out and the flash takes the water tint.
void WeaponBehavior::MuzzFlash() {
  GameObject* flash = muzzleFlash.get();
  if (!flash) return;
  const bool under = FPSWalkerComponent->holdingBreath;
  const Transform& camt = mainCamTransform->transform();
  // 1.
  if (!under) {
    if (Light* l = muzzleLightComponent.get()) {
      l->set_enabled(true);
      l->intensity = 8;
    }
    if (useMuzzleSmoke)
      if (ParticleEmitter* smoke = muzzleSmokeParticles.get()) {
        muzzleSmokeColor.a = muzzleSmokeAlpha;
        if (Renderer* r = muzzleSmokeComponent.get())
          if (MaterialRef m = r->material()) m->set_color("_TintColor", muzzleSmokeColor);
        // Placed from the camera, not from the model. The sideways and upward offsets are left out
        // while zoomed, when the barrel lies on the line of sight.
        const Vec3 base = camt.position() + camt.forward() * smokeForward + weaponLookDirection * muzzleSmokeOffset.z;
        const Vec3 at = FPSPlayerComponent->zoomed
                            ? base
                            : base + camt.right() * muzzleSmokeOffset.x + camt.up() * muzzleSmokeOffset.y;
        smoke->object().transform().set_position(at);
        // The emission rate serves as the number of particles for one shot, rounded to the
        // nearest: 7.6 gives 8.
        smoke->emit(int(std::lround(smoke->emission_rate)));
      }
  }
  // 2.
  if (barrelSmokeParticles && bulletsJustFired >= barrelSmokeShots && !barrelSmokeActive && useBarrelSmoke) {
    // Keeps it to one smoke sequence at a time; BarrelSmoke lowers the flag at its end.
    barrelSmokeActive = true;
    start_sequence("BarrelSmoke", BarrelSmoke());
  }
  // 3.
  const Color tint = under ? PlayerWeaponsComponent->waterMuzzleFlashColor : Color::white();
  muzzleFlashColor = {tint.r, tint.g, tint.b, world().random().range(0.4f, 0.5f)};
  if (Renderer* r = muzzleRendererComponent.get()) {
    if (MaterialRef m = r->material()) {
      m->set_color("_TintColor", muzzleFlashColor);
      Color c = m->color();
      c.a = 1;
      // The material's alpha goes back to 1 because phase_c took it down with the last flash.
      m->set_color(c);
    }
    r->set_enabled(true);
  }
  // A random turn about the forward axis, so that shots in a row do not show the same flash.
  flash->transform().set_local_rotation(Quat::euler(0, 0, world().random().range(0.0f, 1.0f) * 360));
}

// --------------------------------------------------------------------------- shells, smoke

Sequence WeaponBehavior::SpawnShell() {
  if (shellEjectDelay > 0) co_await wait_seconds(shellEjectDelay);
  // Asked after the delay, so a change of view in between decides where the shell appears.
  const bool tp = third();
  GameObject* at = nullptr;
  if (tp && VisibleBodyComponent) at = VisibleBodyComponent->weaponModel.get();
  if (!at)
    at = shellEjectPositionZoom && FPSPlayerComponent->zoomed && !WeaponPivotComponent->deadzoneZooming
             ? shellEjectPositionZoom.get()
             : shellEjectPosition.get();
  if (!at) co_return;
  ObjectPool* p = pool_with(shellRBPoolIndex, "shellRBPoolIndex");
  if (!p) co_return;
  shellEjectPos = at;
  GameObject* s = p->SpawnPooledObj(shellRBPoolIndex, at->transform().position(), at->transform().rotation());
  if (!s) co_return;
  shell = s;
  // The shell gets the same parent as the eject position and so moves along with the weapon at
  // first. The scale is set afterwards, because it is relative to that parent.
  if (GameObject* rides = shellEjectPosition ? shellEjectPosition->parent() : nullptr) s->set_parent(rides, true);
  Vec3 scale = shellScale;
  // In third person a shell scale above 3 is cut to three quarters and a smaller one is doubled: 4
  // becomes 3, and 1 becomes 2.
  if (tp) scale = shellScale.x > 3 ? shellScale * 0.75f : shellScale * 2.0f;
  s->transform().set_local_scale(scale);
  Random& r = world().random();
  const float u = r.range(0.0f, 1.0f), v = r.range(0.0f, 1.0f), w = r.range(0.0f, 1.0f);
  // Each shell flies a little differently: sideways by 0.7 to 1.1 of its setting, upwards by 0.6
  // to 1.1 and forwards by 0.4 to 0.6.
  shellEjectDirection = {shellSide * (0.7f + 0.4f * u), shellUp * (0.6f + 0.5f * v), shellForward * (0.4f + 0.2f * w)};
  Vec3 f = object().transform().transform_direction(shellEjectDirection) * shellForce;
  if (tp && shellScale.x <= 3) f = f * 1.5f;
  if (ShellEjection* spent = s->get_component<ShellEjection>()) {
    spent->playerObj = playerObj;
    spent->dzAiming = MouseLookComponent->dzAiming;
    spent->PlayerRigidbodyComponent = playerObj->get_component<Rigidbody>();
    spent->WeaponBehaviorComponent = this;
    spent->RigidbodyComponent = s->get_component<Rigidbody>();
    spent->FPSPlayerComponent = FPSPlayerComponent;
    spent->gunObj = &object();
    spent->RBPoolIndex = shellRBPoolIndex;
    spent->lifetime = float(shellDuration);
    if (Rigidbody* rb = spent->RigidbodyComponent.get()) {
      // A shell from the pool may still be moving from its last use, so its speed is cleared
      // before the new push.
      rb->set_velocity({});
      if (f.is_finite()) rb->add_force(f, ForceMode::impulse);
      rb->add_relative_torque({shellRotateUp, shellRotateSide, 0}, ForceMode::impulse);
    }
    // Called last, once the links, the lifetime and the push it may rely on are in place.
    spent->InitializeShell();
  }
}

Sequence WeaponBehavior::BarrelSmoke() {
  // Taken before the wait, so the 0.45 seconds count towards barrelSmokeDuration: a duration of 2
  // smokes for 1.55, and one of 0.45 or less does not smoke at all.
  const float began = float(time().time);
  co_await wait_seconds(0.45);
  while (float(time().time) < began + barrelSmokeDuration) {
    const float now = float(time().time);
    // A blow, a sprint or an offhand throw takes the barrel out of place and ends the smoke for
    // good, not just for the frame.
    if (now <= lastMeleeTime + meleeAttackTime || FPSWalkerComponent->sprintActive ||
        PlayerWeaponsComponent->offhandThrowActive)
      break;
    ParticleEmitter* smoke = barrelSmokeParticles.get();
    // While the trigger is held the barrel smokes only if the last shot is over 0.1 seconds old or
    // a reload runs. The loop goes on meanwhile, so smoke can return within the duration.
    if (smoke && (!InputComponent->fireHold || IronsightsComponent->reloading || now - shootStartTime > 0.1f)) {
      const Transform& camt = mainCamTransform->transform();
      Vec3 at = camt.position() + camt.forward() * smokeForward + weaponLookDirection * barrelSmokeOffset.z;
      if (!FPSPlayerComponent->zoomed || WeaponPivotComponent->deadzoneZooming)
        at = at + camt.right() * barrelSmokeOffset.x + camt.up() * barrelSmokeOffset.y;
      smoke->object().transform().set_position(at);
      if (time().time_scale > 0) smoke->emit(int(std::lround(smoke->emission_rate)));
    }
    co_await next_frame();
  }
  // Both the timeout and the break arrive here. Without it, MuzzFlash would not start the smoke
  // again.
  barrelSmokeActive = false;
}

}  // namespace nr::game
