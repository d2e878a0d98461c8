// Finding damage receivers on a hit object, and the hit handed to them.
#include "kits/fps/damage_receiver.h"

#include "engine/core/game_object.h"

namespace nr {

// Packs loose hit values into a Damage, and finds the receivers on an object by walking its
// components in order. Melee, hit body and force keep their defaults here, for the caller to fill
// in. Both lookups skip components that cannot react and ignore parents and children.
Damage Damage::of(float amount, Vec3 attack_dir, Vec3 attacker_pos, GameObject* attacker, bool is_player,
                  bool is_explosion) {
  Damage d;
  d.amount = amount;
  d.attack_dir = attack_dir;
  d.attacker_pos = attacker_pos;
  d.attacker = attacker;
  d.is_player = is_player;
  d.is_explosion = is_explosion;
  return d;
}

DamageReceiver* DamageReceiver::on(const GameObject& object, DamageKind kind) {
  for (auto& c : object.components()) {
    if (!c->can_react()) continue;
    // DamageReceiver is not a Component, so this casts across to the other base of the same
    // object, and gives null for components that are not receivers.
    if (auto* r = dynamic_cast<DamageReceiver*>(c.get()); r && r->damage_kind() == kind) return r;
  }
  return nullptr;
}

DamageReceiver* DamageReceiver::any_on(const GameObject& object) {
  for (auto& c : object.components()) {
    if (!c->can_react()) continue;
    if (auto* r = dynamic_cast<DamageReceiver*>(c.get())) return r;
  }
  return nullptr;
}

Component* DamageReceiver::component_of(DamageReceiver& receiver) { return dynamic_cast<Component*>(&receiver); }

}  // namespace nr
