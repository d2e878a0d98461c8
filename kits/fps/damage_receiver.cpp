// Finding damage receivers on a hit object.
#include "kits/fps/damage_receiver.h"

#include "engine/core/game_object.h"

namespace nr {

DamageReceiver* DamageReceiver::on(const GameObject& object, DamageKind kind) {
  for (auto& c : object.components()) {
    if (!c->can_react()) continue;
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
