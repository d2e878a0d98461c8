// Particle emitters: counts over time for looping and one-shot emission, stop, emit(n), the
// cap, time scale 0, and deactivation.
#include "engine/render/particle_emitter.h"

#include <gtest/gtest.h>

#include "render_fixture.h"

namespace nr::test {
namespace {

// Counts particles on a clock of exact 1/16-second frames, so that births and deaths fall on known
// frames. The fixture adds the emitter while its object is inactive; a test changes fields first
// and then activates the object, which starts emission if play_on_awake is set. run_to then moves
// the world to a frame counted from that activation. At 8 particles a second a frame is worth half
// a particle, so one appears every second frame and lives for 16.
class ParticleTest : public ::testing::Test {
 protected:
  std::unique_ptr<World> world = make_world();
  GameObject& obj = world->create_object("Smoke");
  // Members are initialised in the order declared, so world and obj must stay above this one,
  // whose lambda uses obj.
  ParticleEmitter& emitter = [this]() -> ParticleEmitter& {
    obj.set_active(false);
    auto& e = obj.add_component<ParticleEmitter>();
    e.emission_rate = 8;  // one particle every second frame
    e.lifetime = 1;       // 16 frames
    e.duration = 1;
    return e;
  }();
  // Takes a frame number, not a count: run_to(8) followed by run_to(16) runs 8 more frames. The
  // number must not be lower than the last one unless frame_ is reset.
  void run_to(int frame) {
    world->run_frames(frame - frame_);
    frame_ = frame;
  }
  int frame_ = 0;
};

TEST_F(ParticleTest, CountsOverTime) {
  struct Row {
    bool loop;
    int frame, count;
    bool playing, emitting;
  };
  // In the one-shot rows particles are born at frames 2, 4 and so on to 16, and die 16 frames
  // later, at 18, 20 and so on to 32. So 7 of the 8 are left at frame 18 and 1 at frame 31.
  const Row rows[] = {
      {true, 1, 0, true, true},     {true, 2, 1, true, true},
      {true, 8, 4, true, true},     {true, 16, 8, true, true},  // rate × lifetime
      {true, 18, 8, true, true},                                // the first particle died as a new one came
      {true, 40, 8, true, true},                                // a loop goes on at the same count
      {false, 16, 8, true, false},                              // one cycle of 1 s: emission ends with it
      {false, 18, 7, true, false},  {false, 31, 1, true, false},
      {false, 32, 0, false, false},  // playing until the last particle dies
  };
  // Starts as the opposite of the first row, so that the first pass enters the branch and
  // activates the object.
  bool loop = !rows[0].loop;
  for (const Row& r : rows) {
    if (r.loop != loop) {
      loop = r.loop;
      // Deactivating clears the particles and activating plays afresh, so the frame count starts
      // again from 0 although the world itself is not rebuilt.
      obj.set_active(false);
      emitter.loop = loop;
      obj.set_active(true);
      frame_ = 0;
    }
    SCOPED_TRACE((loop ? "loop, frame " : "once, frame ") + std::to_string(r.frame));
    run_to(r.frame);
    EXPECT_EQ(emitter.particle_count(), r.count);
    EXPECT_EQ(emitter.is_playing(), r.playing);
    EXPECT_EQ(emitter.is_emitting(), r.emitting);
  }
}

TEST_F(ParticleTest, StopEndsEmissionAndTheLivingParticlesLiveOut) {
  emitter.emission_rate = 16;
  obj.set_active(true);
  run_to(8);
  EXPECT_EQ(emitter.particle_count(), 8);
  emitter.stop();
  EXPECT_FALSE(emitter.is_playing());
  run_to(16);
  EXPECT_EQ(emitter.particle_count(), 8 - 0) << "emitted at frames 1..8, they die at frames 17..24";
  run_to(20);
  EXPECT_EQ(emitter.particle_count(), 4);
  run_to(24);
  EXPECT_EQ(emitter.particle_count(), 0);
  emitter.play();
  run_to(26);
  EXPECT_EQ(emitter.particle_count(), 2);
}

TEST_F(ParticleTest, EmitAddsAtOnceUpToTheCapAndTheyMoveAlongForward) {
  emitter.play_on_awake = false;
  emitter.max_particles = 5;
  emitter.start_speed = 2;
  obj.transform().set_position({1, 0, 0});
  obj.transform().set_euler_angles({0, 90, 0});
  obj.set_active(true);
  emitter.emit(3);  // the weapon emits its rate's worth of smoke per shot
  EXPECT_EQ(emitter.particle_count(), 3);
  EXPECT_FALSE(emitter.is_playing());
  emitter.emit(4);
  EXPECT_EQ(emitter.particle_count(), 5) << "the rest are dropped";
  emitter.emit(-2);
  EXPECT_EQ(emitter.particle_count(), 5);
  run_to(8);
  Vec3 forward = obj.transform().forward();
  Vec3 expected = Vec3{1, 0, 0} + forward * 1.0f;  // 2 units a second for half a second
  EXPECT_NEAR(distance(emitter.particles()[0].position, expected), 0, 1e-4);
  EXPECT_EQ(emitter.particle_count(), 5) << "a stopped emitter still moves and ages what it emitted";
}

TEST_F(ParticleTest, TimeScaleZeroFreezesAndDeactivationClears) {
  obj.set_active(true);
  run_to(8);
  world->set_time_scale(0);
  run_to(40);
  EXPECT_EQ(emitter.particle_count(), 4);
  // The first particle was born at frame 2, so at frame 8 it is 6 / 16 = 0.375 s old; the 32
  // frozen frames add nothing.
  EXPECT_NEAR(emitter.particles()[0].age, 0.375f, 1e-6);
  world->set_time_scale(1);
  obj.set_active(false);
  EXPECT_EQ(emitter.particle_count(), 0);
  EXPECT_FALSE(emitter.is_playing());
  obj.set_active(true);
  EXPECT_TRUE(emitter.is_playing()) << "play_on_awake plays it again";
}

TEST(ParticleData, OutOfRangeValuesAreClampedWithAWarning) {
  auto world = make_world();
  load_scene(*world, R"({"objects":[{"name":"Sparks","components":[{"type":"ParticleEmitter","fields":{
    "emission_rate":-5,"max_particles":2000000000,"spread_angle":400}}]}]})");
  auto& e = *world->find("Sparks")->get_component<ParticleEmitter>();
  EXPECT_EQ(e.emission_rate, 0);
  EXPECT_EQ(e.max_particles, ParticleEmitter::kMaxParticlesCap);
  EXPECT_EQ(e.spread_angle, 180);
  world->run_frames(10);
  EXPECT_EQ(e.particle_count(), 0);
}

}  // namespace
}  // namespace nr::test
