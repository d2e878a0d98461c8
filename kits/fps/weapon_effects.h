// WeaponEffects: the impact-effects service of the first-person kit, on the player's character.
// Shooters ask it for the visible traces of their shots; here, the tracer: a streak that starts
// near the muzzle and flies along the shot.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/vec3.h"
#include "engine/reflect/type_builder.h"

namespace nr {

class WeaponEffects : public Component {
  NR_COMPONENT(WeaponEffects, Component)
 public:
  NR_FIELD(Ref<GameObject>, tracer,
           "an inactive scene object to copy for each tracer (null: tracers are only counted, nothing is shown)");
  NR_FIELD(int, tracer_pool_size, "tracers on screen at most; the oldest is reused past that") = 6;
  NR_FIELD(float, tracer_speed, "units per second a tracer flies") = 250;
  NR_FIELD(float, tracer_time, "seconds a tracer flies") = 0.15f;

  // A tracer along `direction` from `position` moved `tracerDist` along the shot
  // (`tracerDistSwim` instead while the player's shot starts under water).
  void BulletTracers(Vec3 direction, Vec3 position, float tracerDist, float tracerDistSwim, bool isPlayer);

  // Tracers asked for so far, and where the last one started and went.
  uint64_t tracers_shown() const { return shown_; }
  Vec3 last_tracer_start() const { return last_start_; }
  Vec3 last_tracer_direction() const { return last_dir_; }
  // Copies of `tracer` flying now.
  int tracers_flying() const;

  void update() override;
  void on_disable() override;

 private:
  struct Flight {
    Ref<GameObject> obj;
    Vec3 dir{};
    double until = 0;
  };
  std::vector<Flight> pool_;
  size_t next_ = 0;
  uint64_t shown_ = 0;
  Vec3 last_start_{};
  Vec3 last_dir_{};
};

}  // namespace nr
