// The enemy attack: bursts, shots, hits and the death scene.
#include "game/combat/npc_attack.h"

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/preferences.h"
#include "engine/random/random.h"
#include "engine/render/renderer.h"
#include "engine/time/time.h"
#include "game/core/controller.h"
#include "game/core/game.h"
#include "game/core/game_controller.h"
#include "game/core/general_controller.h"
#include "game/core/model.h"
#include "game/core/pref_keys.h"
#include "game/player/player_change.h"
#include "kits/fps/ai.h"
#include "kits/fps/camera_control.h"
#include "kits/fps/damage_receiver.h"
#include "kits/fps/fps_rigid_body_walker.h"
#include "kits/fps/weapon_effects.h"

namespace nr::game {

NR_REGISTER_COMPONENT(NPCAttack)

void NPCAttack::reflect(TypeBuilder<NPCAttack>& t) {
  using N = NPCAttack;
  t.op("Fire", &N::Fire);
  t.op("FireOneShot", &N::FireOneShot);
  t.op("GameOver", &N::GameOver);
}

void NPCAttack::on_enable() {
  myTransform = &object();
  if (Renderer* flash = muzzleFlash.get()) muzzleFlashTransform = &flash->object();
  AIComponent = get_component<AI>();
  // The player is found through the first-person camera: the soldier's character, whose
  // movement controller tells whether he crouches or lies prone.
  if (GameController* gc = GameController::instance.get()) {
    if (GameObject* cam = gc->fpsCamera.get()) {
      if (auto* control = cam->get_component<CameraControl>()) playerObj = control->playerObj;
    }
  }
  if (GameObject* player = playerObj.get()) FPSWalker = player->get_component<FPSRigidBodyWalker>();
  aSource = get_component<AudioSource>();
  if (AudioSource* src = aSource.get(); src && !baseVolumeTaken_) {
    baseVolume_ = src->volume();
    baseVolumeTaken_ = true;
  }
  shootStartTime = -2 * fireRate;
}

bool NPCAttack::TargetsPlayer() const {
  AI* ai = AIComponent.get();
  if (!ai) return false;
  GameObject* target = ai->target.get();
  if (target) {
    if (target == ai->playerTransform.get()) return true;
    if (FPSRigidBodyWalker* walker = FPSWalker.get(); walker && target == walker->leanObj.get()) return true;
  }
  AI* other = ai->TargetAIComponent.get();
  return other && other->enabled();
}

void NPCAttack::update() {
  const float now = float(time().time);
  if (shootStartTime + fireRate < now) shooting = false;
  if (!doneShooting && shotsFired < burstShots + randShotsAmt && TargetsPlayer()) {
    Fire();
    if (!randBurstState) {
      randShotsAmt = world().random().range(0, randomShots);
      randBurstState = true;
    }
  } else {
    shotsFired = 0;
    doneShooting = true;
    randBurstState = false;
  }
}

void NPCAttack::Fire() {
  const float now = float(time().time);
  if (reloading) {
    shooting = false;
  } else if (shooting) {
    if (shootStartTime + fireRate < now) shooting = false;
  } else {
    FireOneShot();
    shootStartTime = now;
    shooting = true;
    doneShooting = false;
  }
}

GameObject* NPCAttack::active_body() const {
  Game* hub = find_game();
  if (!hub || !hub->controller) return nullptr;
  PlayerChange* change = hub->controller->change.get();
  if (!change) return nullptr;
  if (change->SelectedPlayer == PlayerChange::kOnFoot)
    return change->Players.size() > size_t(PlayerChange::kOnFoot) ? change->Players[PlayerChange::kOnFoot].get()
                                                                   : nullptr;
  // A roster that has lost the car in use is logged; the shot then ends nothing.
  GameObject* car = nullptr;
  world().guarded(const_cast<NPCAttack*>(this), "active body", [&] { car = &change->Vehicle(); });
  return car;
}

void NPCAttack::FireOneShot() {
  AI& ai = *AIComponent;
  Random& random = world().random();
  const Vec3 me = myTransform->transform().position();

  // Aim: exact at close quarters, otherwise off on every axis and, at a standing player,
  // raised to his head.
  const Vec3 seen = ai.lastVisibleTargetPosition;
  Vec3 aim = seen;
  if (distance(me, seen) > 2.5f) {
    const float ex = random.range(-inaccuracy, inaccuracy);
    const float ey = random.range(-inaccuracy, inaccuracy);
    const float ez = random.range(-inaccuracy, inaccuracy);
    aim = seen + Vec3{ex, ey, ez};
    FPSRigidBodyWalker* walker = FPSWalker.get();
    const bool standing = !walker || (!walker->crouched && !walker->prone);
    if (!ai.TargetAIComponent && standing) {
      GameObject* player = ai.playerTransform.get();
      aim += (player ? player->transform().up() : Vec3::up()) * ai.targetEyeHeight;
    }
  }
  targetPos = aim;
  rayOrigin = me + Vec3{0, ai.eyeHeight, 0};
  targetDir = (targetPos - rayOrigin).normalized();

  if (GameObject* flash = muzzleFlashTransform.get())
    if (WeaponEffects* fx = WeaponEffectsComponent.get())
      fx->BulletTracers(targetDir, flash->transform().position(), -3, 0, false);

  // What the shot meets first, leaving out the enemy's own colliders. Trigger volumes are
  // invisible and stop no shot.
  GameObject* hit_obj = nullptr;
  const RaycastHit* hit = nullptr;
  hits.clear();
  if (PhysicsWorld* physics = PhysicsWorld::of(world()))
    physics->raycast_all(rayOrigin, targetDir, hits, distance(rayOrigin, targetPos), ai.searchMask,
                         TriggerQuery::ignore);
  for (const RaycastHit& h : hits) {
    GameObject* o = h.object.get();
    if (!o || o == &object() || o->is_descendant_of(object())) continue;
    hit = &h;
    hit_obj = o;
    break;
  }
  hitObject = hit != nullptr;

  if (hit) {
    if (Rigidbody* body = hit->rigidbody.get())
      body->add_force_at_position(targetDir * force / (time().fixed_delta_time * 100), hit->point);
    // Only a hit on the body the player is in ends the level; walls, props and other
    // characters stop the shot and take its damage, nothing more.
    GameObject* body = active_body();
    const bool ends_level =
        body && body->active_in_hierarchy() && (hit_obj == body || hit_obj->is_descendant_of(*body));
    DamageHit(*hit_obj, ends_level);
  }

  Report();
  mFlashState = true;
  shotsFired += 1;
  set_enabled(true);
}

void NPCAttack::DamageHit(GameObject& hit, bool ends_level) {
  const int layer = hit.layer();
  // On the player's own layer the level ends once his character has taken the hit.
  if (ends_level && layer != 11) GameOver();
  damageAmt = world().random().range(damage, 2 * damage);

  Damage plain;
  plain.amount = damageAmt;
  Damage from_enemy;
  from_enemy.amount = damageAmt;
  from_enemy.attacker_pos = myTransform->transform().position();
  from_enemy.attacker = myTransform;
  from_enemy.is_player = false;
  Damage to_player;
  to_player.amount = damageAmt;
  to_player.attacker = myTransform;
  to_player.is_melee = isMeleeAttack;

  auto apply = [&hit](DamageKind kind, const Damage& d) {
    DamageReceiver* r = DamageReceiver::on(hit, kind);
    if (r) r->ApplyDamage(d);
    return r != nullptr;
  };
  switch (layer) {
    case 0:
      apply(DamageKind::falling_target, plain);
      if (!apply(DamageKind::breakable, plain) && !apply(DamageKind::explosive, plain))
        apply(DamageKind::mine, plain);
      break;
    case 11:
      apply(DamageKind::player, to_player);
      if (ends_level) GameOver();
      apply(DamageKind::lean_collider, plain);
      break;
    case 13:
      apply(DamageKind::character, from_enemy);
      apply(DamageKind::body_part, from_enemy);
      break;
    case 20:
      apply(DamageKind::player, to_player);
      apply(DamageKind::lean_collider, plain);
      break;
    default:
      break;
  }
}

void NPCAttack::Report() {
  AudioSource* src = aSource.get();
  if (!src) return;
  src->set_clip(firesnd);
  src->set_pitch(world().random().range(fireFxRandPitch, 1.0f));
  Preferences* prefs = world().service<Preferences>();
  const float sound_volume = prefs ? prefs->get_float(keys::kSoundVolume) : 0.0f;
  src->set_volume(baseVolume_ * sound_volume);
  // An enemy that has just caught the player is gone: its report would not be heard.
  if (src->volume() > 0 && object().active_in_hierarchy())
    src->play_one_shot(firesnd, 0.8f * sound_volume / src->volume());
}

void NPCAttack::GameOver() {
  PlayerChange& change = *game().controller->change;
  object().set_active(false);
  GameObject* me = myTransform.get();
  // A shot is what ended the level, and the death scene that follows keeps that reason; a bite or
  // a blow is the enemy's catch, which the death scene names.
  if (!isMeleeAttack) {
    const char* who = object().compare_tag("dog") ? "The dog" : object().compare_tag("clown") ? "The clown" : "Jason";
    game().controller->general->RecordLossReason(std::string(who) + " shot you.");
  }
  if (object().compare_tag("dog"))
    change.DeathAnimationDog(me);
  else if (object().compare_tag("clown"))
    change.DeathAnimationClown(me);
  else
    change.DeathAnimationJason(me);
}

void NPCAttack::late_update() {
  Renderer* flash = muzzleFlash.get();
  if (!flash) return;
  const float now = float(time().time);
  if (now - shootStartTime < 0.33f * fireRate) {
    if (mFlashState) {
      flash->set_enabled(true);
      mFlashState = false;
    }
  } else if (!mFlashState) {
    flash->set_enabled(false);
  }
}

}  // namespace nr::game
