// DamageReceiver: the one interface of everything a shot or a blast can hurt — the player's
// character and its lean collider, other characters and their body parts, falling targets,
// breakables, mines and explosive objects. A shooter finds the receivers of the object it hit by
// kind and hands each the same Damage; every kind reads the parts it needs.
#pragma once

#include "engine/core/ref.h"
#include "engine/math/vec3.h"

namespace nr {

class Component;
class GameObject;
class Rigidbody;

// What one hit hands to a receiver.
struct Damage {
  float amount = 0;
  Vec3 attack_dir{};               // the way the shot or blast travelled (zero: not known)
  Vec3 attacker_pos{};             // where it came from
  Ref<GameObject> attacker;        // the shooter's placement, or none (a blast)
  bool is_player = false;          // the player fired it
  bool is_explosion = false;
  bool is_melee = false;
  Ref<Rigidbody> hit_body;         // the body part's rigid body to push, if any
  float body_force = 0;

  // A hit given as the separate values of a receiver's positional ApplyDamage call.
  static Damage of(float amount, Vec3 attack_dir, Vec3 attacker_pos, GameObject* attacker, bool is_player,
                   bool is_explosion);
};

// The kinds of receiver; the hit rules pick receivers by kind and in a fixed order.
enum class DamageKind { player, lean_collider, character, body_part, falling_target, breakable, explosive, mine };

class DamageReceiver {
 public:
  virtual ~DamageReceiver() = default;
  virtual DamageKind damage_kind() const = 0;
  virtual void ApplyDamage(const Damage& damage) = 0;

  // The first receiver of `kind` among the components of `object` (that object alone), or null.
  // A component being destroyed does not count.
  static DamageReceiver* on(const GameObject& object, DamageKind kind);
  // The first receiver of any kind on `object`, or null.
  static DamageReceiver* any_on(const GameObject& object);
  // The component behind a receiver (every receiver is one).
  static Component* component_of(DamageReceiver& receiver);
};

}  // namespace nr
