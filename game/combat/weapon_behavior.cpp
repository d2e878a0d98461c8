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
#include "kits/fps/player_weapons.h"
#include "kits/fps/visible_body.h"
#include "kits/fps/weapon_effects.h"
#include "kits/fps/weapon_pivot.h"

namespace nr::game {

NR_REGISTER_COMPONENT(WeaponBehavior)

void WeaponBehavior::reflect(TypeBuilder<WeaponBehavior>& t) {
  using W = WeaponBehavior;
  t.op("InitializeWeapon", &W::InitializeWeapon);
  t.op("CancelWeaponPull", &W::CancelWeaponPull);
  // The movement controller's reload request (its answer is not needed there).
  t.op("CheckForReload", &W::check_for_reload_op);
}

namespace {
constexpr float kFadeTime = 0.35f;

// Clamps into [lo, hi], with an upper bound below the lower one treated as the lower one
// (std::clamp with inverted bounds is undefined).
int clamp_up_to(int v, int lo, int hi) { return std::clamp(v, lo, std::max(lo, hi)); }

AnimationState* clip(Animation* a, std::string_view name) { return a ? a->state(name) : nullptr; }
}  // namespace

// ------------------------------------------------------------------------------------- checks

void WeaponBehavior::check_data(std::vector<std::string>& problems) const {
  if (bulletsToReload < 1 && doReload && !unarmed && gun())
    problems.push_back("bulletsToReload: " + std::to_string(bulletsToReload) +
                       " is below 1 and counts as 1 (a shell-by-shell reload would never end)");
  if (!unarmed) {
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
  const PlayerWeapons* inv = holder ? holder->get_component<PlayerWeapons>() : nullptr;
  if (!inv) return;
  const size_t sources = holder->get_components<AudioSource>().size();
  if (sources < 3)
    problems.push_back("aSources: the weapon holder " + holder->name() + " needs at least 3 audio sources, has " +
                       std::to_string(sources));
  const GameObject* gui = inv->ammoGuiObjInstance.get();
  const size_t texts = gui ? gui->get_components_in_children<AmmoText>(true).size() : 0;
  if (texts < 2)
    problems.push_back("AmmoText2: the inventory's ammoGuiObjInstance needs 2 ammunition texts (it and a child), has " +
                       std::to_string(texts));
  if (weaponNumber == inv->grenadeWeapon) {
    const Text* count = grenadeCount.get();
    if (!count) problems.push_back("grenadeCount: not set on the grenade weapon");
    else if (count->object().child_count() < 1)
      problems.push_back("grenadeCount: needs a first child (the out-of-grenades marker)");
  }
}

// ---------------------------------------------------------------------------------- helpers

float WeaponBehavior::sound_volume() const {
  const Preferences* prefs = world().service<Preferences>();
  const float v = prefs ? prefs->get_float(keys::kSoundVolume) : 0.0f;
  return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

void WeaponBehavior::play_other(const ClipRef& c) {
  AudioSource* src = otherfx.get();
  if (!src || !c) return;
  const float v = sound_volume();
  src->set_volume(v);
  // A silent source (volume 0) plays at factor 0, as the enemies' reports do, not at v / 0.
  const float factor = src->volume() > 0 ? v / src->volume() : 0.0f;
  src->play_one_shot(c, factor);
}

void WeaponBehavior::click() {
  ++clicks_;
  play_other(noammoSnd);
}

float WeaponBehavior::sprint_normalized_time() const {
  const Animation* a = AnimationComponent.get();
  const AnimationState* s = a ? a->state(sprint_clip()) : nullptr;
  return s ? s->normalized_time() : 0.0f;
}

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
  GameObject& holder = *weaponObj;
  aSources.clear();
  for (AudioSource* s : holder.get_components<AudioSource>()) aSources.emplace_back(s);
  if (aSources.size() < 3)
    throw_scene_error("aSources: the weapon holder " + holder.path() + " needs at least 3 audio sources, has " +
                      std::to_string(aSources.size()));
  otherfx = aSources[1];
  firefx = aSources[0];
  firefx->set_clip(fireSnd);
  autoFireAsource1 = aSources[0];
  autoFireAsource2 = aSources[2];
}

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
  if (!PlayerWeaponsComponent) PlayerWeaponsComponent = weaponObj->get_component<PlayerWeapons>();
  InputComponent = p.InputComponent;
  MouseLookComponent = p.MouseLookComponent;
  WeaponEffectsComponent = p.WeaponEffectsComponent;
  WeaponPivotComponent = p.WeaponPivotComponent;
  const char* missing = !FPSWalkerComponent        ? "FPSWalkerComponent"
                        : !IronsightsComponent     ? "IronsightsComponent"
                        : !PlayerWeaponsComponent  ? "PlayerWeaponsComponent"
                        : !InputComponent          ? "InputComponent"
                        : !MouseLookComponent      ? "MouseLookComponent"
                        : !WeaponEffectsComponent  ? "WeaponEffectsComponent"
                        : !WeaponPivotComponent    ? "WeaponPivotComponent"
                                                   : nullptr;
  if (missing) throw_scene_error(std::string(missing) + ": the first-person character on " + playerObj->path() + " has none");
  if (GameObject* vb = FPSWalkerComponent->VisibleBody.get()) VisibleBodyComponent = vb->get_component<VisibleBody>();
  capsule = playerObj->get_component<CapsuleCollider>();
}

void WeaponBehavior::start() {
  // A weapon drawn on the frame it first became active has been set up by its draw already.
  if (set_up_) return;
  // 1-2. Links.
  resolve_links();
  // 3. The model's rest placement.
  initialWeaponMeshScale = weaponMesh->transform().local_scale();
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
    if (r == ignoreMeshShading.get()) continue;
    for (const MaterialRef& m : r->materials)
      if (m) materialList.push_back(m);
  }
  // 7.
  capsule = playerObj->get_component<CapsuleCollider>();
  // 8. Muzzle flash, light and smoke.
  if (!shotOrigin && muzzleFlash) muzzleFlash->transform().set_local_rotation(Quat{});
  if (muzzleFlash) {
    muzzleRendererComponent = muzzleFlash->get_component<Renderer>();
    if (muzzleLightObj) muzzleLightComponent = muzzleLightObj->get_component<Light>();
  }
  if (muzzleSmokeParticles) muzzleSmokeComponent = muzzleSmokeParticles->get_component<Renderer>();
  set_up_ = true;
  // 9.
  if (unarmed) return;
  // 10.
  if (!gun()) {
    bulletsLeft = bulletsPerClip;
  } else {
    if (Renderer* r = muzzleRendererComponent.get()) {
      r->set_enabled(false);
      if (MaterialRef m = r->material()) muzzleFlashColor = m->get_color("_TintColor");
    }
    if (Light* l = muzzleLightComponent.get()) l->set_enabled(false);
    bulletsLeft = clamp_up_to(bulletsLeft, 0, bulletsPerClip);
  }
  // 11.
  muzzleFlashReduction = projectileCount >= 2 ? 2.0f : semiAuto ? 3.5f : 6.5f;
  // 12. Shots pass through water (layer 18) for the second cast.
  liquidMask = bulletMask.without(18);
  // 13.
  shootStartTime = -1;
  shotSpreadAmt = shotSpread;
  gunAngles = gunAnglesTarget;
  initialRollAngle = weaponMesh->transform().local_euler_angles().z;
  object().transform().set_local_euler_angles(gunAngles);
  // 14. Clip speeds.
  Animation* anim = AnimationComponent.get();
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
  bulletsToReload = clamp_up_to(bulletsToReload, 0, bulletsPerClip);
  // A step of no bullets would restart itself for ever.
  if (bulletsToReload < 1) bulletsToReload = 1;
  recoveryTimeAmt = PistolSprintAnim ? 0.2f : 0.4f;
}

// ---------------------------------------------------------------------------------- the draw

void WeaponBehavior::InitializeWeapon() {
  // Drawn on the frame it first became active: its set-up comes first.
  if (!set_up_) start();
  // 1.
  resolve_links();
  resolve_audio();
  AudioSource& fx = *firefx;
  fx.set_clip(fireSnd);
  fx.set_spatial_blend(0);
  fx.set_pan_stereo(0);
  fx.set_velocity_update_mode(AudioVelocityUpdate::automatic);
  autoFireAsource2->set_clip(fireSnd);
  // 2.
  releaseAnimState = fireOnReleaseState = pullAnimState = false;
  fireHoldTimer = fireHoldMult = 0;
  firingPauseMinimumTime = fireRate;
  capsule = playerObj->get_component<CapsuleCollider>();
  // 3. An empty weapon that cannot reload stays lowered.
  if (!unarmed && !doReload && !nonReloadWeapon && ammo <= 0) FPSWalkerComponent->hideWeapon = true;
  // 4.
  if (useLight) {
    if (Renderer* r = lightConeMesh.get()) r->set_enabled(lightOn);
    if (Light* l = spot.get()) l->set_enabled(lightOn);
    if (Light* l = point.get()) l->set_enabled(lightOn);
  }
  // 5. The level's first 2 seconds draw silently (the starting weapon is put in hand).
  if (unarmed || !(ammo > 0 || doReload || meleeSwingDelay > 0)) return;
  if (time().time_since_level_load <= 2.0 || !PlayerWeaponsComponent->switching) return;
  // 6.
  stop_reload();
  IronsightsComponent->reloading = false;
  const float now = float(time().time);
  startTime = now;
  gunAngles = gunAnglesTarget;
  object().transform().set_local_euler_angles(gunAngles);
  // 7.
  Animation* wanim = WeaponAnimationComponent.get();
  if (wanim && (fireOnRelease || shell_by_shell())) {
    wanim->play_automatically = true;
    if (AnimationState* s = wanim->state("Ready")) s->set_normalized_time(1);
    if (AnimationState* s = wanim->state("Fire")) s->set_normalized_time(1);
  }
  // 8.
  if (isOffhandThrow) {
    isOffhandThrow = false;
    readyTimeAmt = readyTime * offhandThrowReadyMod;
    return;
  }
  // 9.
  readyTimeAmt = readyTime;
  play_other(readySnd);
  if (!PlayerWeaponsComponent->offhandThrowActive && wanim)
    if (AnimationState* s = wanim->state("Ready")) {
      wanim->rewind("Ready");
      s->set_speed(readyAnimSpeed);
      wanim->cross_fade("Ready", kFadeTime, PlayMode::stop_same_layer);
    }
}

void WeaponBehavior::CancelWeaponPull() {
  fireOnReleaseState = releaseAnimState = pullAnimState = false;
  fireHoldTimer = fireHoldMult = 0;
}

// ------------------------------------------------------------------------------------ reload

void WeaponBehavior::start_reload() {
  stop_sequence("Reload");
  start_sequence("Reload", Reload());
}

void WeaponBehavior::stop_reload() { stop_sequence("Reload"); }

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

bool WeaponBehavior::CheckForReload() {
  if (!set_up_) return false;
  const float now = float(time().time);
  if (IronsightsComponent->reloading || ammo <= 0 || !doReload || bulletsLeft >= bulletsPerClip) return false;
  if (!(now - shootStartTime > fireRate) || InputComponent->fireHold) return false;
  sprintReloadState = true;
  start_reload();
  return true;
}

Sequence WeaponBehavior::Reload() {
  FPSRigidBodyWalker& walker = *FPSWalkerComponent;
  Ironsights& sights = *IronsightsComponent;
  // First entry.
  if (meleeActive || walker.hideWeapon || time().time_since_level_load <= 2.0) co_return;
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
      wanim->state("Reload")->set_speed(reloadAnimSpeed);
      wanim->cross_fade("Reload", kFadeTime);
    }
  }
  sights.reloading = true;
  reloadStartTime = float(time().time);
  burstState = false;
  burstShotsFired = 0;
  if (!shell_by_shell() || bulletsReloaded > 0) co_await wait_seconds(reloadTime);

  // The loading step.
  bulletsNeeded = bulletsPerClip - bulletsLeft;
  const int needed = bulletsNeeded;
  if (!shell_by_shell()) {
    sights.reloading = false;
    load(bulletsNeeded);
    co_return;
  }
  const int s = std::max(1, bulletsToReload);
  // Fewer missing than a step fills the clip; a step counts only when the reserve covered it.
  if (load(std::min(bulletsNeeded, s))) bulletsReloaded += s;
  if (needed <= 0) {
    sights.reloading = false;
    bulletsReloaded = 0;
    co_return;
  }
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
    reloadLastStartTime = float(time().time);
    sights.reloading = false;
  }
  if (src) {
    const float v = sound_volume();
    src->set_volume(v);
    const float ts = time().time_scale;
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
  reloadEndTime = float(time().time);
}

// ------------------------------------------------------------------------------ per frame

void WeaponBehavior::update() {
  if (!set_up_) return;
  const Time& t = time();
  InputComponent->poll();
  if (t.time_scale > 0 && t.delta_time > 0) phase_a(float(t.time));
  phase_b();
}

void WeaponBehavior::phase_a(float now) {
  FPSRigidBodyWalker& walker = *FPSWalkerComponent;
  // 1.
  horizontal = walker.inputX;
  vertical = walker.inputY;
  // 2.
  const Transform& cam = mainCamTransform->transform();
  const GameObject* parent = object().parent();
  const Vec3 fwd = parent ? parent->transform().forward() : object().transform().forward();
  weaponRay = {cam.position(), fwd};
  const Vec3 look = (weaponRay.origin + weaponRay.direction * 20.0f - cam.position()).normalized();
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
    if (now - shootStartTime > fireRate + 0.2f) bulletsJustFired = 0;
  }
  // 15.
  sprint_pose(now);
}

void WeaponBehavior::phase_b() {
  const float ts = time().time_scale;
  if (AudioSource* o = otherfx.get()) o->set_pitch(ts);
  if (AudioSource* f = firefx.get()) {
    f->set_pitch(firePitch * ts);
    if (AudioSource* a = autoFireAsource1.get()) a->set_pitch(f->pitch());
    if (AudioSource* a = autoFireAsource2.get()) a->set_pitch(f->pitch());
  }
}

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
    if (shaded && smoothedColor.r > shadeColor.r) {
      smoothedColor = lerp(smoothedColor, shadeColor, k);
      write();
    } else if (!shaded) {
      smoothedColor = lerp(smoothedColor, Color::white(), k);
      write();
    }
  } else {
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
    if (count->text() != n) count->set_text(n);
  }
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
  const bool cancel = (walker.sprintActive && !walker.sprintReload && !in.fireHold && !walker.cancelSprint &&
                       walker.moving) ||
                      (in.fireHold && shell_by_shell() && bulletsReloaded >= 2 * bulletsToReload &&
                       reloadEndTime + reloadTime < now) ||
                      walker.hideWeapon;
  if (cancel) {
    if (!sights.reloading) return;
    sights.reloading = false;
    stop_reload();
    Animation* wanim = WeaponAnimationComponent.get();
    if (shell_by_shell()) {
      reloadStartTime = reloadEndTime = reloadLastStartTime = -16;
      bulletsReloaded = 0;
      if (wanim && wanim->state("Neutral")) {
        wanim->state("Neutral")->set_speed(1.5f);
        wanim->play("Neutral", PlayMode::stop_same_layer);
      }
    }
    if (Animation* cam = CameraAnimationComponent.get())
      for (const char* c : {"CameraReloadMP5", "CameraReloadAK47", "CameraReloadPistol", "CameraReloadSingle", "CameraSwitch"})
        if (AnimationState* s = cam->state(c)) s->set_normalized_time(1);
    if (!shell_by_shell() && reloadStartTime + reloadTime * 0.5f < now && !sprintReloadState) {
      // Past half way the magazine is in: the reload completes at once.
      bulletsNeeded = bulletsPerClip - bulletsLeft;
      load(bulletsNeeded);
      sprintReloadState = true;
    } else {
      if (AudioSource* src = otherfx.get()) src->set_clip(ClipRef{});
      if (!shell_by_shell() && wanim && wanim->state("Reload")) {
        wanim->state("Reload")->set_speed(reloadAnimSpeed * -1.5f);
        wanim->cross_fade("Reload", kFadeTime);
      }
    }
    return;
  }
  if (bulletsLeft < 1 && now - shootStartTime > fireRate && (canShoot || walker.sprintReload) && ammo >= 1 &&
      !sights.reloading && !PlayerWeaponsComponent->switching && now > startTime + readyTimeAmt) {
    start_reload();
    Animation* wanim = WeaponAnimationComponent.get();
    if (!shell_by_shell())
      if (AnimationState* s = clip(wanim, "Reload")) s->set_speed(reloadAnimSpeed);
    if (AnimationState* s = clip(wanim, "Ready")) s->set_speed(readyAnimSpeed);
  }
}

void WeaponBehavior::raise(float now) {
  if (!sprintState) {
    recoveryTime = now;
    sprintState = true;
  }
  canShoot = true;
}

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
      sights.climbMove = gun() ? -0.4f : -1.4f;
      sprintState = false;
      canShoot = false;
    } else {
      raise(now);
    }
  } else {
    if (!inv.offhandThrowActive && WeaponAnimationComponent) hideAnimState = false;
    sights.climbMove = 0;
    const bool sprinting = (walker.sprintActive || walker.prone) && (!sights.reloading || walker.sprintReload) &&
                           !walker.crouched;
    if (!sprinting) {
      sprintReloadState = false;
      raise(now);
    } else if ((player.zoomed && gun()) || walker.cancelSprint || (!walker.grounded && walker.jumping) ||
               walker.fallingDistance > 0.75f || (in.fireHold && !walker.prone)) {
      sprintReloadState = false;
      raise(now);
    } else if ((vertical != 0 && walker.forwardSprintOnly) || (!walker.forwardSprintOnly && walker.moving) ||
               (horizontal != 0 && walker.prone)) {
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
      click();
      cantFireState = false;
      shooting = false;
    }
  } else {
    waterFireState = false;
    cantFireState = true;
    if (now - oldTimeChecked > 2) {
      oldTime = AudioSystem::clock(world());
      oldTimeChecked = now;
    }
  }
}

void WeaponBehavior::fire_mode(float now) {
  (void)now;
  InputControl& in = *InputComponent;
  if (!(in.fireModePress || in.xboxDpadUpPress)) {
    fireModeState = true;
    return;
  }
  if (!(fireModeState && canShoot && !IronsightsComponent->reloading && sprint_normalized_time() < 0.35f)) return;
  burstShotsFired = 0;
  burstState = false;
  doReleaseFire = false;
  if (!fireModeSelectable) return;
  if (semiAuto) {
    semiAuto = false;
    fireModeState = false;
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
  if (up && sprintAnimState) {
    inv.sprintSwitchTime = now;
    if (pose) {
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

}  // namespace nr::game
