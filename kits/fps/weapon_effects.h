// WeaponEffects: the impact-effects service of the first-person kit, on the player's character.
// Shooters ask it for the visible traces of their shots: the tracer, a streak that starts near
// the muzzle and flies along the shot; the impact effect where a shot lands, a puff coloured and
// sized by the surface it hit (flesh, metal, wood, water or anything else: the collider object's
// tag "Flesh", "Metal", "Wood" or "Water"); and the bullet mark, a dark decal left on what was
// hit, riding with it and fading after mark_time. Puffs and marks come from pools filled when
// the service starts, so firing creates nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/vec3.h"
#include "engine/reflect/type_builder.h"

namespace nr {

class Collider;
struct RaycastHit;

class WeaponEffects : public Component {
  NR_COMPONENT(WeaponEffects, Component)
 public:
  enum class Surface { flesh, metal, wood, water, other };

  NR_FIELD(Ref<GameObject>, tracer, "an inactive object copied for each tracer (null: tracers are only counted)");
  NR_FIELD(int, tracer_pool_size, "tracers on screen at most; the oldest is reused past that") = 6;
  NR_FIELD(float, tracer_speed, "metres a second a tracer flies") = 250;
  NR_FIELD(float, tracer_time, "seconds a tracer flies") = 0.15f;
  NR_FIELD(int, impact_pool_size, "impact puffs on screen at most") = 16;
  NR_FIELD(float, impact_time, "seconds an impact puff lasts") = 0.35f;
  NR_FIELD(int, mark_pool_size, "bullet marks at most; the oldest is reused past that") = 48;
  NR_FIELD(float, mark_time, "seconds a bullet mark stays before it fades out") = 12;


  // A tracer along `direction` from `position` moved `tracerDist` along the shot
  // (`tracerDistSwim` instead while the player's shot starts under water).
  void BulletTracers(Vec3 direction, Vec3 position, float tracerDist, float tracerDistSwim, bool isPlayer);
  // The impact effect of a shot that hit `hitcol` (null: the surface is unknown) at `hitPoint`,
  // facing `rayNormal`; a melee strike makes a smaller one.
  void ImpactEffects(Collider* hitcol, Vec3 hitPoint, bool NpcAttack, bool meleeAttack, Vec3 rayNormal);
  // The mark a bullet (or a blade: a slash) leaves where it hit.
  void BulletMarks(const RaycastHit& hit, bool meleeAttack);
  // A blast's explosion at `position`: handed to the explosion effects beside this service (one
  // with default looks is added when the character carries none).
  void ExplosionEffect(Vec3 position);
  // Takes back the bullet marks sitting on `surface` (or below it) before it is destroyed.
  void ReleaseMarks(const GameObject& surface);

  static Surface surface_of(const Collider* c);
  uint64_t tracers_shown() const { return shown_; }
  uint64_t impacts_shown() const { return impacts_; }
  uint64_t marks_left() const { return marks_; }
  // The surface of the last impact, and what is on screen now.
  Surface last_surface() const { return last_surface_; }
  Vec3 last_tracer_start() const { return last_start_; }
  Vec3 last_tracer_direction() const { return last_dir_; }
  int tracers_flying() const;
  int impacts_showing() const;
  int marks_showing() const;

  void start() override;
  void update() override;
  void on_disable() override;

 private:
  struct Flight {
    Ref<GameObject> obj;
    Vec3 dir{};
    double until = 0;
  };
  struct Puff {
    Ref<GameObject> obj;
    double born = 0;
    float size = 0.2f;
    Color color{};
  };
  void warm();
  GameObject* make_piece(const char* name, bool sphere);
  // The next slot of a pool, its oldest piece reused.
  Puff* next_piece(std::vector<Puff>& pool, size_t& next, const char* name, bool sphere);
  std::vector<Flight> pool_;
  std::vector<Puff> puffs_, marks_pool_;
  size_t next_ = 0, next_puff_ = 0, next_mark_ = 0;
  uint64_t shown_ = 0, impacts_ = 0, marks_ = 0;
  Surface last_surface_ = Surface::other;
  Vec3 last_start_{};
  Vec3 last_dir_{};
  bool warmed_ = false;
};

}  // namespace nr
