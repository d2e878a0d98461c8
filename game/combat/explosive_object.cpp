// The blast of an explosive object: arming, fatal damage, the blast's victims, the clean-up.
#include "game/combat/explosive_object.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigidbody.h"
#include "engine/random/random.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/renderer.h"
#include "engine/text/format.h"
#include "engine/time/time.h"
#include "game/audio/sound_manager.h"
#include "game/core/game_controller.h"
#include "game/player/crash_controller.h"
#include "kits/fps/arrow_projectile.h"
#include "kits/fps/camera_control.h"
#include "kits/fps/fps_player.h"
#include "kits/fps/grenade_projectile.h"
#include "kits/fps/object_pool.h"
#include "kits/fps/weapon_effects.h"

namespace nr::game {

NR_REGISTER_COMPONENT(ExplosiveObject)

void ExplosiveObject::reflect(TypeBuilder<ExplosiveObject>& t) {
  t.op("ApplyDamage", static_cast<void (ExplosiveObject::*)(float)>(&ExplosiveObject::ApplyDamage));
  t.op("ResetExplosiveObject", &ExplosiveObject::ResetExplosiveObject);
}

void ExplosiveObject::check_data(std::vector<std::string>& problems) const {
  // The clean-up waits for the blast sound to end; a looping one never does, and a pooled
  // explosive would never go back to its pool.
  if (const AudioSource* s = get_component<AudioSource>(); s && s->loop())
    problems.push_back("aSource: the blast sound of " + object().name() +
                       " loops, so its clean-up would wait for it for ever");
  if (objectPoolIndex < 0)
    problems.push_back("objectPoolIndex: " + std::to_string(objectPoolIndex) + " is not a pool index");
}

void ExplosiveObject::check_scene(const std::vector<const GameObject*>& roots,
                                  std::vector<std::string>& problems) const {
  if (objectPoolIndex <= 0) return;
  int pools = 0;
  bool found = false;
  for (const GameObject* r : roots) {
    const auto in = r->get_components_in_children<ObjectPool>(true);
    if (!in.empty()) {
      pools = in.front()->pool_count();
      found = true;
      break;
    }
  }
  if (!found || objectPoolIndex >= pools)
    problems.push_back("objectPoolIndex: " + std::to_string(objectPoolIndex) + " of " + object().name() +
                       " is not one of the " + std::to_string(pools) + " pools of the scene's object pool");
}

// ---------------------------------------------------------------------------------------------
// Set-up and arming

void ExplosiveObject::start() {
  // Counted as done whatever the steps below find: a rocket waits for it before it arms, and
  // one left waiting would never blast nor go back to its pool.
  struct Done {
    bool& flag;
    ~Done() { flag = true; }
  } done{isInitialized};
  if (GameController* hub = GameController::instance.get())
    if (GameObject* cam = hub->fpsCamera.get())
      if (auto* control = cam->get_component<CameraControl>())
        if (GameObject* player = control->playerObj.get()) {
          auto* fps = player->get_component<FPSPlayer>();
          WeaponEffectsComponent = fps && fps->WeaponEffectsComponent ? fps->WeaponEffectsComponent.get()
                                                                      : player->get_component<WeaponEffects>();
        }
  myTransform = &object();
  initialHitPoints = hitPoints;
  aSource = get_component<AudioSource>();
  register_sound();
}

void ExplosiveObject::register_sound() {
  AudioSource* s = aSource.get();
  if (!s) return;
  SoundManager* manager = SoundManager::instance.get();
  if (!manager || !manager->can_react()) {
    log::info("ExplosiveObject: no sound manager in the scene; the blast sound of {} keeps its own volume",
              object().path());
    return;
  }
  manager->register_source(*s);
}

void ExplosiveObject::on_enable() { start_sequence("ResetRocket", ResetRocket()); }

Sequence ExplosiveObject::ResetRocket() {
  while (!isInitialized) co_await next_frame();
  if (GameObject* smoke = smokeEmitter.get()) smoke->set_active(true);
  if (isGrenade || get_component<GrenadeProjectile>()) co_return;
  startTime = float(time().time + 0.5);
  ApplyDamage(hitPoints + 1);
}

// ---------------------------------------------------------------------------------------------
// Damage and the blast

void ExplosiveObject::ApplyDamage(const Damage& damage) { ApplyDamage(damage.amount); }

void ExplosiveObject::ApplyDamage(float damage) {
  if (std::isnan(damage)) return;
  hitPoints -= damage;
  if (hitPoints > 0 || detonated) return;
  detonated = true;
  start_sequence("Detonate", Detonate());
}

Component* ExplosiveObject::mesh_renderer() const {
  // What draws the object: a renderer when it has one, else its mesh; its own, else the first
  // among its children.
  auto drawn_by = [](const GameObject& o) -> Component* {
    if (auto* r = o.get_component<Renderer>()) return r;
    return o.get_component<PrimitiveMesh>();
  };
  if (Component* c = drawn_by(object())) return c;
  for (size_t i = 0; i < object().child_count(); ++i)
    if (Component* c = drawn_by(*object().child(i))) return c;
  return nullptr;
}

Sequence ExplosiveObject::Detonate() {
  // Always a real wait, even of 0 seconds: the blast then runs from the sequence slot and never
  // inside the blast that set it off, so a chain of any length goes one link at a time.
  co_await wait_seconds(std::max(0.0f, damageDelay));
  if (GameObject* smoke = smokeEmitter.get()) smoke->set_active(false);
  if (!isGrenade && !hasTargetHit)
    log::info("OOPS YOU MISSED THE TARGET.YOU NEED TO GO A little CLOSE TO THE TARGET AND AIM.");
  const Vec3 centre = object().transform().position();
  if (WeaponEffects* fx = WeaponEffectsComponent.get()) fx->ExplosionEffect(centre);
  if (Component* drawn = mesh_renderer()) drawn->set_enabled(false);
  if (AudioSource* s = aSource.get()) {
    const float scale = time().time_scale;
    s->set_pitch(world().random().range(0.75f * scale, scale));
    s->play();
  }
  hasTargetHit = false;
  audioPlayed = true;
  ++blasts_;
  blast_at(centre);
  start_sequence("DetectDestroyed", DetectDestroyed());
}

void ExplosiveObject::blast_at(Vec3 centre) {
  last_victims_ = 0;
  PhysicsWorld* physics = PhysicsWorld::of(world());
  // A blast of no size reaches nothing (the sphere would still meet what touches its centre).
  if (!physics || !(radius > 0) || !centre.is_finite()) return;
  // The buffer is this object's own: the explosives it sets off blast later, from their own
  // sequences, so nothing refills it during the loop.
  physics->overlap_sphere(centre, radius, found_, blastMask, TriggerQuery::ignore);
  for (const Ref<Collider>& ref : found_) {
    Collider* col = ref.get();
    if (!col || &col->object() == &object()) continue;
    GameObject& victim = col->object();
    world().guarded(this, "Detonate", [&] { hurt(victim, centre); });
  }
  if (!found_.empty() && objectPoolIndex == 0)
    if (Collider* own = get_component<Collider>()) own->set_enabled(false);
}

void ExplosiveObject::hurt(GameObject& victim, Vec3 centre) {
  PhysicsWorld& physics = *PhysicsWorld::of(world());
  const Vec3 at = victim.transform().position();
  const Vec3 to = at - centre;
  // A victim at the very centre has no direction: nothing can stand in between.
  const bool centred = to.length_squared() == 0;
  const Vec3 dir = centred ? Vec3::zero() : to.normalized();
  RaycastHit seen;
  const bool ray_hit = !centred && isGrenade && physics.raycast(centre, dir, &seen, 2 * radius);
  hitCollider = victim.get_component<Collider>();
  explosionDamageAmt = explosionDamage * std::clamp(1 - distance(centre, at) / radius, 0.0f, 1.0f);
  if (isGrenade) {
    const bool clear = centred || (ray_hit && seen.collider.get() == hitCollider.get());
    if (!(explosionDamageAmt >= 1) || !clear) return;
  }
  ++last_victims_;
  auto receiver = [&](DamageKind kind) { return DamageReceiver::on(victim, kind); };
  Damage plain;
  plain.amount = explosionDamageAmt;
  switch (victim.layer()) {
    case 0:
      // The first of these present takes the damage.
      for (DamageKind kind : {DamageKind::breakable, DamageKind::falling_target, DamageKind::explosive, DamageKind::mine})
        if (DamageReceiver* r = receiver(kind)) {
          r->ApplyDamage(plain);
          break;
        }
      break;
    case 11:
      if (time().time > startTime)
        if (DamageReceiver* player = receiver(DamageKind::player)) {
          log::info("GRENADE HIT:{}", format_g7(explosionDamageAmt));
          player->ApplyDamage(plain);
        }
      break;
    case 13: {
      const Damage blow = Damage::of(explosionDamageAmt, Vec3::zero(), centre, myTransform.get(), false, true);
      if (DamageReceiver* c = receiver(DamageKind::character)) c->ApplyDamage(blow);
      if (DamageReceiver* b = receiver(DamageKind::body_part)) b->ApplyDamage(blow);
      if (auto* crash = victim.get_component<CrashController>()) crash->Crash();
      break;
    }
    case 10:
      if (auto* crash = victim.get_component<CrashController>()) crash->Crash();
      break;
    default:
      break;
  }
  if (Rigidbody* rb = victim.get_component<Rigidbody>()) {
    hitRigidbody = rb;
    rb->add_explosion_force(blastForce * rb->mass(), centre, radius, 3, ForceMode::impulse);
  }
}

// ---------------------------------------------------------------------------------------------
// Clean-up and reuse

Sequence ExplosiveObject::DetectDestroyed() {
  for (;;) {
    AudioSource* s = aSource.get();
    if (audioPlayed && !(s && s->is_playing())) break;
    co_await wait_seconds(0.2);
  }
  ObjectPool* pool = world().find_object_of_type<ObjectPool>();
  if (objectPoolIndex != 0) {
    ResetExplosiveObject();
    if (pool) pool->RecyclePooledObj(objectPoolIndex, &object());
    else object().set_active(false);
    co_return;
  }
  // Bullet marks on it go back to the impact-effects service; arrows stuck in it drop free and
  // can be picked up.
  if (WeaponEffects* fx = WeaponEffectsComponent.get()) fx->ReleaseMarks(object());
  for (ArrowProjectile* arrow : object().get_components_in_children<ArrowProjectile>(true)) {
    GameObject& a = arrow->object();
    a.set_parent(nullptr, true);
    if (auto* rb = a.get_component<Rigidbody>()) rb->set_is_kinematic(false);
    if (auto* box = a.get_component<BoxCollider>()) box->set_is_trigger(false);
    a.set_tag("Usable");
  }
  world().destroy(object());
}

void ExplosiveObject::ResetExplosiveObject() {
  detonated = false;
  audioPlayed = false;
  hitPoints = initialHitPoints;
  if (Component* drawn = mesh_renderer()) drawn->set_enabled(true);
}

}  // namespace nr::game
