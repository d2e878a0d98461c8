// ParticleEmitter: a particle system (smoke, sparks). While playing it emits `emission_rate`
// particles a second, for `duration` seconds or on a loop; emit(n) adds n at once, playing or
// not. Particles move in a straight line in world space and die at the end of their lifetime;
// all of it runs on game time in the emitter's per-frame step, so a time scale of 0 freezes it.
// Rules, as the common engine's particle systems keep them:
// - play() on a playing emitter changes nothing; stop() ends emission and is_playing(), and the
//   particles alive live out their lifetime.
// - A non-looping emitter stops emitting after `duration`; it counts as playing until its last
//   particle dies.
// - At most `max_particles` live at once; emitting more drops the rest.
// - Deactivating the object stops the emitter and clears its particles (pooled effects come
//   back clean); activating it plays it again with play_on_awake.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/particle.h"

namespace nr {

// On a smoke puff, a muzzle's smoke, an explosion's sparks; emits along the object's forward.
class ParticleEmitter : public Component {
  NR_COMPONENT(ParticleEmitter, Component)
 public:
  static constexpr int kMaxParticlesCap = 100000;

  NR_FIELD(float, emission_rate, "particles a second while playing") = 10;
  NR_FIELD(float, duration, "seconds one cycle lasts; with loop it starts over, without it emission ends") = 5;
  NR_FIELD(bool, loop, "keep emitting cycle after cycle") = true;
  NR_FIELD(bool, play_on_awake, "start playing whenever the object becomes active") = true;
  NR_FIELD(float, lifetime, "seconds each particle lives") = 1;
  NR_FIELD(int, max_particles, "the most alive at once (at most 100000)") = 1000;
  NR_FIELD(float, start_speed, "units per second a particle leaves at") = 1;
  NR_FIELD(float, start_size, "a new particle's size in units") = 0.1f;
  NR_FIELD(Color, start_color, "a new particle's colour") = Color::white();
  NR_FIELD(float, spread_angle, "degrees particles spread from the object's forward") = 0;

  static void reflect(TypeBuilder<ParticleEmitter>& t);

  void play();
  void stop();
  void clear();
  // Emits n particles now, at the emitter's current place; n ≤ 0 emits none.
  void emit(int n);

  bool is_playing() const { return playing_; }
  bool is_emitting() const { return emitting_; }
  int particle_count() const { return int(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Seconds into the current cycle.
  float cycle_time() const { return cycle_time_; }

  void awake() override;
  void on_enable() override;
  void on_disable() override;
  void update() override;

 private:
  void check_data();

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emitting_ = false;
  float cycle_time_ = 0;
  float pending_ = 0;  // fractions of a particle owed by emission so far
};

}  // namespace nr
