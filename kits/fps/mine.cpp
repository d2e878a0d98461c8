// A mine's blast: damage by distance to every receiver in reach, a push to every body.
#include "kits/fps/mine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace nr {

NR_REGISTER_COMPONENT(Mine)

void Mine::reflect(TypeBuilder<Mine>& t) {
  t.op("ApplyDamage", static_cast<void (Mine::*)(float)>(&Mine::ApplyDamage));
  t.op("Detonate", &Mine::Detonate);
}

void Mine::ApplyDamage(const Damage& damage) {
  if (detonated_ || !std::isfinite(damage.amount)) return;
  hitPoints -= damage.amount;
  if (hitPoints <= 0) Detonate();
}

void Mine::ApplyDamage(float damage) {
  Damage d;
  d.amount = damage;
  ApplyDamage(d);
}

void Mine::Detonate() {
  if (detonated_) return;
  // Set first: a blast that reaches this mine again (through a chain) must not set it off twice.
  detonated_ = true;
  Vec3 centre = object().transform().position();
  if (GameObject* fx = explosion.get()) {
    fx->transform().set_position(centre);
    fx->set_active(true);
  }
  object().set_active(false);

  PhysicsWorld* physics = PhysicsWorld::of(world());
  if (!physics || !(blast_radius > 0)) return;
  std::vector<Ref<Collider>> found = physics->overlap_sphere(centre, blast_radius, blast_mask, TriggerQuery::ignore);
  // Each object is hurt once and each body pushed once, however many colliders they have in reach.
  std::vector<GameObject*> hurt;
  std::vector<Rigidbody*> pushed;
  for (const Ref<Collider>& c : found) {
    Collider* col = c.get();
    if (!col) continue;
    GameObject& o = col->object();
    if (Rigidbody* rb = col->attached_rigidbody();
        rb && std::find(pushed.begin(), pushed.end(), rb) == pushed.end()) {
      pushed.push_back(rb);
      rb->add_explosion_force(blast_force, centre, blast_radius, 1.0f, ForceMode::impulse);
    }
    if (std::find(hurt.begin(), hurt.end(), &o) != hurt.end()) continue;
    hurt.push_back(&o);
    float dist = distance(o.transform().position(), centre);
    float share = std::clamp(1.0f - dist / blast_radius, 0.0f, 1.0f);
    Damage d;
    d.amount = blast_damage * share;
    d.attack_dir = (o.transform().position() - centre).normalized();
    d.attacker_pos = centre;
    d.is_explosion = true;
    for (auto& comp : o.components()) {
      if (comp.get() == this || !comp->can_react()) continue;
      // The lean collider only passes hits on to its character, which the blast reaches itself.
      if (auto* r = dynamic_cast<DamageReceiver*>(comp.get()); r && r->damage_kind() != DamageKind::lean_collider) {
        world().guarded(comp.get(), "ApplyDamage", [&] { r->ApplyDamage(d); });
      }
    }
  }
}

}  // namespace nr
