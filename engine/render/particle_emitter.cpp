// Particle emission and simulation.
#include "engine/render/particle_emitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/math/quat.h"
#include "engine/random/random.h"

namespace nr {

// Runs a particle system frame by frame: update() first ages, moves and removes live particles,
// then turns elapsed time into whole new ones through emit(). playing_ and emitting_ are separate
// because a one-shot emitter stops emitting but counts as playing until its last particle is gone.
// Fields are clamped once, in awake().
NR_REGISTER_COMPONENT(ParticleEmitter)

void ParticleEmitter::reflect(TypeBuilder<ParticleEmitter>& t) {
  t.op("play", &ParticleEmitter::play);
  t.op("stop", &ParticleEmitter::stop);
  t.op("clear", &ParticleEmitter::clear);
  t.op("emit", &ParticleEmitter::emit);
}

void ParticleEmitter::check_data() {
  auto clamp_warn = [&](float& v, float lo, float hi, const char* name) {
    if (v >= lo && v <= hi) return;
    log::warn("{}: ParticleEmitter {} {} is outside {}..{}; clamped", object().path(), name, v, lo, hi);
    v = std::clamp(v, lo, hi);
  };
  clamp_warn(emission_rate, 0, 1e6f, "emission_rate");
  clamp_warn(duration, 0, 1e6f, "duration");
  clamp_warn(lifetime, 0, 1e6f, "lifetime");
  clamp_warn(start_size, 0, 1e6f, "start_size");
  clamp_warn(spread_angle, 0, 180, "spread_angle");
  if (max_particles < 0 || max_particles > kMaxParticlesCap) {
    log::warn("{}: ParticleEmitter max_particles {} is outside 0..{}; clamped", object().path(), max_particles,
              kMaxParticlesCap);
    max_particles = std::clamp(max_particles, 0, kMaxParticlesCap);
  }
}

void ParticleEmitter::awake() {
  check_data();
  particles_.reserve(size_t(max_particles));
}

void ParticleEmitter::on_enable() {
  if (play_on_awake) play();
}

void ParticleEmitter::on_disable() {
  stop();
  clear();
}

void ParticleEmitter::play() {
  // Also holds for a one-shot that has finished emitting but still has live particles: it cannot
  // restart until they die or stop() is called.
  if (playing_) return;
  playing_ = emitting_ = true;
  cycle_time_ = 0;
  pending_ = 0;
}

void ParticleEmitter::stop() { playing_ = emitting_ = false; }

void ParticleEmitter::clear() { particles_.clear(); }

void ParticleEmitter::emit(int n) {
  if (n <= 0) return;
  // Negative when max_particles was lowered below the live count after awake; nothing is emitted
  // then.
  const int room = std::max(max_particles, 0) - int(particles_.size());
  n = std::min(n, room);
  if (n <= 0) return;
  const Transform& t = object().transform();
  const Vec3 origin = t.position();
  const Quat rotation = t.rotation();
  Random& random = world().random();
  const float half = spread_angle * 0.5f;
  for (int i = 0; i < n; ++i) {
    Vec3 dir = Vec3::forward();
    // Tilts in the object's own axes, before its rotation is applied below: a spread_angle of 30
    // draws two angles, each between -15 and 15 degrees.
    if (half > 0) dir = Quat::euler(random.range(-half, half), random.range(-half, half), 0) * dir;
    Particle p;
    p.position = origin;
    p.velocity = rotation * dir * start_speed;
    p.color = start_color;
    p.size = start_size;
    p.lifetime = lifetime;
    particles_.push_back(p);
  }
}

void ParticleEmitter::update() {
  const float dt = time().delta_time;
  if (dt <= 0) return;
  // Age and move what lives; the dead are swapped out (order does not matter to drawing).
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // i stays put, so the particle moved in from the back is aged in this same frame.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.position += p.velocity * dt;
    ++i;
  }
  if (emitting_) {
    float span = dt;
    // A one-shot's last frame counts only the time left: at 4.99 of 5 seconds, a dt of 0.02 emits
    // for 0.01.
    if (!loop) span = std::min(dt, std::max(duration - cycle_time_, 0.0f));
    pending_ += emission_rate * span;
    int n = int(std::floor(pending_));
    // Carries the fraction over: at 10 a second and a dt of 0.016, the seventh frame reaches 1.12,
    // emits one and keeps 0.12. Particles dropped for lack of room are not owed later.
    pending_ -= float(n);
    emit(n);
    cycle_time_ += dt;
    if (duration > 0 && cycle_time_ >= duration) {
      if (loop)
        cycle_time_ = std::fmod(cycle_time_, duration);
      else
        emitting_ = false;
    }
    if (duration <= 0 && !loop) emitting_ = false;
  }
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

}  // namespace nr
