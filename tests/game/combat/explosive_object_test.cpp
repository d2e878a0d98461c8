// Explosive objects: who a blast damages and pushes (by receiver, layer, distance and line of
// sight), chains of blasts, rockets (arming, the player's half second, the pool round trip),
// grenades, the clean-up of a standing prop, the blast sound under the sound manager's rules,
// and the scene checks.
#include "game/combat/explosive_object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/preferences.h"
#include "engine/render/primitive_mesh.h"
#include "engine/scene/scene_checker.h"
#include "game/audio/sound_manager.h"
#include "game/core/pref_keys.h"
#include "game/player/crash_controller.h"
#include "kits/fps/breakable_object.h"
#include "kits/fps/grenade_projectile.h"
#include "kits/fps/object_pool.h"
#include "tests/game/combat/npc_attack_fixture.h"

namespace nr::game::test {

// A damage receiver of any kind that only records what reaches it.
class BlastTaker : public Component, public DamageReceiver {
  NR_COMPONENT(BlastTaker, Component)
 public:
  DamageKind kind = DamageKind::breakable;
  // The sum and the count are kept apart so that a test can tell a call with 0 damage from no call
  // at all; the rocket at the edge of its radius depends on that.
  float taken = 0;
  int hits = 0;
  Damage last;
  DamageKind damage_kind() const override { return kind; }
  // It keeps no hit points, so the victim outlives the blast and a second, unwanted call would
  // show in the count.
  void ApplyDamage(const Damage& d) override {
    taken += d.amount;
    ++hits;
    last = d;
  }
};
NR_REGISTER_COMPONENT(BlastTaker)

namespace {

constexpr float kClip = 0.5f;  // seconds of the blast sound

// The fixture builds a fresh world for each test, and the table tests call make_world again for
// each row, so no blast, push or leftover barrel carries over into the next case.
class Blast : public ::testing::Test {
 protected:
  void SetUp() override { make_world(true); }

  void make_world(bool with_prefs) {
    log::set_stderr(false);
    // The old world goes before the new one is built. Assigning over it alone would construct the
    // second world while the first still existed.
    world.reset();
    WorldOptions o;
    o.seed = 5;
    world = std::make_unique<World>(std::move(o));
    PhysicsWorld::install(*world);
    // Without a preferences store, registering a blast sound with a sound manager fails; one pool
    // test asks for exactly that.
    if (with_prefs) {
      prefs = static_cast<Preferences*>(&world->add_service(Preferences::open(":memory:")));
      prefs->set_float(keys::kSoundVolume, 1);
    }
    AudioSystemOptions ao;
    ao.preload = false;
    auto& audio = static_cast<AudioSystem&>(world->add_service(std::make_unique<AudioSystem>(*world, std::move(ao))));
    // One channel of 44100 * 0.5 = 22050 samples. explosive() looks the clip up by this name, and
    // its length decides how long a spent object stays around.
    audio.library().add(AudioClip::make("boom", 1, 44100, std::vector<float>(size_t(44100 * kClip), 0.2f)));
  }

  // A solid box; with a mass, a rigid body without gravity (so a push shows as its velocity).
  GameObject& box(const std::string& name, Vec3 at, int layer, float mass = 0, Vec3 size = {1, 1, 1}) {
    GameObject& o = world->create_object(name);
    o.set_layer(layer);
    o.transform().set_position(at);
    o.add_component<BoxCollider>().set_size(size);
    // A box of mass 0 gets a collider only. It can block or receive a blast, but pushed() is false
    // for it whatever happens.
    if (mass > 0) {
      auto& rb = o.add_component<Rigidbody>();
      rb.set_mass(mass);
      rb.set_use_gravity(false);
    }
    return o;
  }
  // Calling this twice on one object adds two receivers in call order, which the test of receiver
  // precedence uses.
  BlastTaker& taker(GameObject& o, DamageKind kind) {
    auto& t = o.add_component<BlastTaker>();
    t.kind = kind;
    return t;
  }

  // The defaults describe a grenade or prop that waits for damage. A test names only the fields it
  // changes, and any hit of 15 or more is fatal unless hit_points is raised.
  struct Tuning {
    bool grenade = true;
    float delay = 0.1f;
    float radius = 7;
    float hit_points = 15;
    int pool_index = 0;
  };
  // An explosive barrel (or a rocket, which arms itself once active) with its blast sound.
  ExplosiveObject& explosive(const std::string& name, Vec3 at, Tuning t, bool active = true) {
    GameObject& o = box(name, at, 0, 0, {0.7f, 1.2f, 0.7f});
    // The object is built inactive because a rocket arms itself on activation: its delay, radius
    // and hit points have to be in place by then.
    o.set_active(false);
    o.add_component<PrimitiveMesh>();
    auto& s = o.add_component<AudioSource>();
    s.set_clip("boom");
    // Otherwise activation could start the sound, and the tests could not tell that the blast
    // played it.
    s.set_play_on_awake(false);
    auto& e = o.add_component<ExplosiveObject>();
    e.isGrenade = t.grenade;
    e.damageDelay = t.delay;
    e.radius = t.radius;
    e.hitPoints = t.hit_points;
    e.objectPoolIndex = t.pool_index;
    // Pool templates pass false here and stay inactive; the pool activates them when they are
    // spawned.
    if (active) o.set_active(true);
    return e;
  }
  void run(double s) { world->run_seconds(s); }
  static bool pushed(const GameObject& o) {
    const Rigidbody* rb = o.get_component<Rigidbody>();
    // An object without a rigid body counts as not pushed. The threshold of 0.1 ignores tiny
    // residual speeds.
    return rb && rb->velocity().length() > 0.1f;
  }

  std::unique_ptr<World> world;
  Preferences* prefs = nullptr;
};

TEST_F(Blast, VictimsByReceiverLayerDistanceAndLineOfSight) {
  struct Row {
    const char* name;
    int layer;
    DamageKind kind;
    float distance;
    bool wall;     // a wall stands between the blast and the victim
    bool grenade;  // a grenade or prop; else a rocket
    float damage;  // -1: no call at all
    bool push;
  };
  // explosionDamage 200 over a radius of 7: 3.5 m away takes 100.
  const Row rows[] = {
      {"a breakable in the open", 0, DamageKind::breakable, 3.5f, false, true, 100, true},
      {"a falling target", 0, DamageKind::falling_target, 3.5f, false, true, 100, true},
      {"a mine", 0, DamageKind::mine, 3.5f, false, true, 100, true},
      {"a character", 13, DamageKind::character, 3.5f, false, true, 100, true},
      {"a body part", 13, DamageKind::body_part, 3.5f, false, true, 100, true},
      {"the player", 11, DamageKind::player, 3.5f, false, true, 100, true},
      {"a receiver on another layer only gets the push", 4, DamageKind::breakable, 3.5f, false, true, -1, true},
      {"a breakable behind a wall, grenade", 0, DamageKind::breakable, 3.5f, true, true, -1, false},
      {"a breakable behind a wall, rocket", 0, DamageKind::breakable, 3.5f, true, false, 100, true},
      {"at the edge of the radius, grenade", 0, DamageKind::breakable, 7, false, true, -1, false},
      // The push fades out with distance (none left at the radius), but the rocket still hands it on.
      {"at the edge of the radius, rocket", 0, DamageKind::breakable, 7, false, false, 0, false},
      {"under 1 damage near the edge, grenade: not even pushed", 0, DamageKind::breakable, 6.98f, false, true, -1,
       false},
      {"at the blast's very centre", 0, DamageKind::breakable, 0, false, true, 200, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    make_world(true);
    GameObject& victim = box("Victim", {r.distance, 0, 0}, r.layer, 10);
    BlastTaker& t = taker(victim, r.kind);
    // The wall stands halfway, so for a victim at 3.5 its centre is at 1.75. At 3 by 3 it covers
    // the whole 1 by 1 face of the victim.
    if (r.wall) box("Wall", {r.distance / 2, 0, 0}, 0, 0, {0.3f, 3, 3});
    ExplosiveObject& e = explosive("Boom", {0, 0, 0}, {.grenade = r.grenade, .delay = 0.1f});
    // A victim inside the barrel stays where it is until the blast.
    PhysicsWorld::of(*world)->ignore_collision(*victim.get_component<Collider>(), *e.get_component<Collider>());
    world->step();
    // Only a grenade or prop needs this hit, 100 against 15 hit points. A rocket has already armed
    // itself on activation.
    if (r.grenade) e.ApplyDamage(100);
    // 0.3 s covers the 0.1 s delay but ends before the 0.5 s sound does, so the object still
    // exists when its blast count is read.
    run(0.3);
    ASSERT_EQ(e.blasts(), 1);
    if (r.damage < 0) {
      EXPECT_EQ(t.hits, 0);
    } else {
      EXPECT_EQ(t.hits, 1);
      // The expected amounts fall off linearly: 200 * (1 - 3.5 / 7) = 100, and 200 at the centre.
      // At 6.98 the same rule gives about 0.57, which is the row below 1 damage.
      EXPECT_NEAR(t.taken, r.damage, 0.01f);
    }
    EXPECT_EQ(pushed(victim), r.push);
  }
}

TEST_F(Blast, TheFirstReceiverOfLayerZeroTakesItAndCharactersAreHitAsByABlast) {
  GameObject& prop = box("Prop", {2, 0, 0}, 0);
  // The mine is added first on purpose: the breakable still has to win, so the kind decides and
  // not the order of the components.
  BlastTaker& mine = taker(prop, DamageKind::mine);
  BlastTaker& breakable = taker(prop, DamageKind::breakable);
  GameObject& man = box("Man", {-2, 0, 0}, 13);
  BlastTaker& body = taker(man, DamageKind::character);
  ExplosiveObject& e = explosive("Boom", {0, 0, 0}, {});
  world->step();
  // Damage equal to the hit points is already fatal: 15 - 15 leaves 0.
  e.ApplyDamage(15);
  run(0.3);
  EXPECT_EQ(breakable.hits, 1) << "a breakable comes before a mine";
  EXPECT_EQ(mine.hits, 0);
  EXPECT_TRUE(body.last.is_explosion);
  EXPECT_FALSE(body.last.is_player);
  EXPECT_EQ(body.last.attacker.get(), &e.object());
  EXPECT_EQ(body.last.attacker_pos.x, 0);
}

TEST_F(Blast, ABlastOfNoSizeHasNoVictims) {
  // The victim sits 1 unit away, well inside a normal radius. With a radius of zero or below, the
  // blast still counts as having happened but reaches nobody.
  for (float radius : {0.0f, -3.0f}) {
    SCOPED_TRACE(radius);
    make_world(true);
    GameObject& victim = box("Victim", {1.0f, 0, 0}, 0, 10);
    BlastTaker& t = taker(victim, DamageKind::breakable);
    ExplosiveObject& e = explosive("Boom", {0, 0, 0}, {.radius = radius});
    world->step();
    e.ApplyDamage(100);
    run(0.3);
    EXPECT_EQ(e.blasts(), 1);
    EXPECT_EQ(t.hits, 0);
    EXPECT_FALSE(pushed(victim));
  }
}

TEST_F(Blast, VehiclesCrash) {
  struct Row {
    int layer;
    bool crashes;
  };
  // Layers 10 and 13 crash the vehicle, while on layer 0 the same car is pushed but does not
  // crash.
  for (Row r : {Row{10, true}, Row{13, true}, Row{0, false}}) {
    SCOPED_TRACE(r.layer);
    make_world(true);
    GameObject& car = box("Car", {3, 0, 0}, r.layer, 1000);
    auto& crash = car.add_component<CrashController>();
    // The car has to survive its crash, since its state and velocity are read afterwards.
    crash.shouldDestroyGameObject = false;
    ExplosiveObject& e = explosive("Boom", {0, 0, 0}, {});
    world->step();
    e.ApplyDamage(15);
    run(0.3);
    EXPECT_EQ(crash.crashed(), r.crashes);
    EXPECT_TRUE(pushed(car)) << "a push of blastForce per unit of its mass";
  }
}

// The hit points run 15, then 15 after the NaN, 5, -5 and -55. The blast is started by the step to
// -5; the hit of 50 lands while it is pending and must not start another.
TEST_F(Blast, DamageOnceFatalStartsOneBlastOnly) {
  ExplosiveObject& e = explosive("Boom", {0, 0, 0}, {});
  world->step();
  e.ApplyDamage(std::nanf(""));
  EXPECT_FLOAT_EQ(e.hitPoints, 15) << "damage that is not a number would leave it unable ever to blast";
  e.ApplyDamage(10);
  run(0.3);
  EXPECT_EQ(e.blasts(), 0) << "15 hit points, 10 taken";
  e.ApplyDamage(10);
  e.ApplyDamage(50);
  run(0.3);
  EXPECT_EQ(e.blasts(), 1);
  EXPECT_LT(e.hitPoints, -50) << "later damage still lowers the hit points";
}

TEST_F(Blast, AChainGoesOffOneBarrelAfterAnother) {
  // 4.5 m apart: each blast reaches only the next barrel.
  std::vector<Ref<ExplosiveObject>> row;
  // The barrels stand at 0, 4.5 and 9. With a radius of 7 the first cannot reach the third, but
  // the second takes about 200 * (1 - 4.5 / 7) = 71, far more than its 15 hit points.
  for (int i = 0; i < 3; ++i) row.push_back(&explosive("Barrel" + std::to_string(i), {4.5f * i, 0, 0}, {.delay = 0.3f}));
  world->step();
  row[0]->ApplyDamage(100);
  const double start = world->time().time;
  // -1 marks a barrel that has not blasted yet, so only the first frame that shows its blast is
  // recorded.
  std::vector<double> at(row.size(), -1);
  for (int f = 0; f < 200; ++f) {
    world->step();
    for (size_t i = 0; i < row.size(); ++i)
      if (at[i] < 0 && row[i] && row[i]->blasts() == 1) at[i] = world->time().time - start;
  }
  // Each link adds its own delay of 0.3 s, so the blasts are due at about 0.3, 0.6 and 0.9 s.
  for (size_t i = 0; i < row.size(); ++i) EXPECT_NEAR(at[i], 0.3 * double(i + 1), 0.05) << "barrel " << i;
  for (auto& b : row) EXPECT_FALSE(b) << "each is gone once its sound has finished";
}

TEST_F(Blast, ARingOfFiftyWithNoDelayEndsOneLinkAFrame) {
  constexpr int kCount = 50;
  // A circumference of 3 * 50 = 150 gives a ring radius of about 23.9.
  const float ring = 3.0f * kCount / (2 * 3.14159265f);  // 3 m between neighbours
  std::vector<Ref<ExplosiveObject>> barrels;
  for (int i = 0; i < kCount; ++i) {
    const float a = 2 * 3.14159265f * float(i) / kCount;
    barrels.push_back(&explosive("Barrel" + std::to_string(i), {ring * std::cos(a), 0, ring * std::sin(a)}, {.delay = 0}));
  }
  world->step();
  // Taken before the first hit, so that the later comparison counts only errors raised by the
  // chain.
  const size_t errors = world->error_count();
  barrels[0]->ApplyDamage(100);
  EXPECT_EQ(barrels[0]->blasts(), 0) << "the blast waits for the sequence slot, even with no delay";
  world->step();
  EXPECT_EQ(barrels[0]->blasts(), 1);
  EXPECT_EQ(barrels[kCount / 2]->blasts(), 0) << "the far side has not gone off in the same frame";
  int frames = 0;
  // A barrel that is already gone counts as done, since its Ref is empty by then.
  auto all_blasted = [&] {
    for (auto& b : barrels)
      if (b && b->blasts() == 0) return false;
    return true;
  };
  // The frame limit ends the loop if the chain dies out; the check after it then fails instead of
  // the test hanging.
  while (!all_blasted() && frames < 200) {
    world->step();
    ++frames;
  }
  EXPECT_TRUE(all_blasted());
  // The chain runs both ways, so the farthest barrel is 25 links off. A radius of 7 spans at most
  // two neighbours on a side, at about 3 and 6, so 12 frames is a lower bound even if each blast
  // sets off both.
  EXPECT_GE(frames, kCount / 4) << "the chain ran around the ring, a link at a time";
  EXPECT_EQ(world->error_count(), errors);
  run(kClip + 1);
  for (auto& b : barrels) EXPECT_FALSE(b);
}

TEST_F(Blast, AStandingPropHidesStopsCollidingAndGoesWhenItsSoundEnds) {
  ExplosiveObject& e = explosive("Barrel", {0, 0, 0}, {});
  box("Crate", {2, 0, 0}, 0, 10);
  Ref<GameObject> barrel = &e.object();
  world->step();
  e.ApplyDamage(100);
  // 0.2 s is past the 0.1 s delay but within the sound, the only time at which the prop is hidden
  // and still exists.
  run(0.2);
  ASSERT_EQ(e.blasts(), 1);
  EXPECT_FALSE(barrel->get_component<PrimitiveMesh>()->enabled());
  EXPECT_FALSE(barrel->get_component<BoxCollider>()->enabled());
  EXPECT_TRUE(barrel->get_component<AudioSource>()->is_playing());
  EXPECT_TRUE(e.audioPlayed);
  run(kClip + 0.3);
  EXPECT_FALSE(barrel);
}

TEST_F(Blast, ARocketArmsWhenFiredAndSparesThePlayerForHalfASecond) {
  struct Row {
    float delay;
    bool hurts;
  };
  // The two delays lie on either side of the half second: 0.3 s spares the player, 0.8 s does not.
  // At 2 units he is well within the radius in both rows.
  for (Row r : {Row{0.3f, false}, Row{0.8f, true}}) {
    SCOPED_TRACE(r.delay);
    make_world(true);
    BlastTaker& player = taker(box("Player", {2, 0, 0}, 11, 80), DamageKind::player);
    // The capture has to exist before the rocket is activated, so that nothing logged from then on
    // is missed.
    log::LogCapture logged;
    ExplosiveObject& rocket = explosive("Rocket", {0, 0, 0}, {.grenade = false, .delay = r.delay, .hit_points = 100});
    run(r.delay - 0.1);
    // This flag marks the fatal damage and not the blast: it is set while the blast count is still
    // 0.
    EXPECT_TRUE(rocket.detonated) << "fatal damage on activation";
    EXPECT_EQ(rocket.blasts(), 0);
    run(0.3);
    EXPECT_EQ(rocket.blasts(), 1) << "its delay after firing";
    EXPECT_EQ(player.hits > 0, r.hurts);
    EXPECT_TRUE(logged.contains("OOPS YOU MISSED THE TARGET.YOU NEED TO GO A little CLOSE TO THE TARGET AND AIM."));
    EXPECT_EQ(logged.contains("GRENADE HIT:"), r.hurts);
  }
}

// The object pool of a scene: index 0 a spare, 1 the rocket, 2 the grenade.
class PooledBlast : public Blast {
 protected:
  // The position of each template in the pool's list must equal the pool index set on its
  // components, because that index is how a spent object finds its way back.
  void make_pool(Tuning rocket_tuning) {
    GameObject& spare = world->create_object("Spare");
    spare.set_active(false);
    ExplosiveObject& rocket = explosive("Rocket", {0, -50, 0}, rocket_tuning, false);
    rocket.object().add_component<Rigidbody>().set_use_gravity(false);
    ExplosiveObject& grenade = explosive("Grenade", {0, -50, 0}, {.delay = 0.1f, .hit_points = 100, .pool_index = 2}, false);
    grenade.object().add_component<GrenadeProjectile>().objectPoolIndex = 2;
    GameObject& p = world->create_object("Pool");
    // The pool is inactive while its lists are filled, so that it first becomes active with both
    // complete.
    p.set_active(false);
    pool = &p.add_component<ObjectPool>();
    pool->pooledObjects = {&spare, &rocket.object(), &grenade.object()};
    // With one object of each kind, a second spawn has to hand out the same object again, and the
    // re-arming test relies on this.
    pool->poolSizes = {1, 1, 1};
    p.set_active(true);
    world->step();
  }
  ObjectPool* pool = nullptr;
};

TEST_F(PooledBlast, ARocketGoesBackToThePoolRestoredAndBlastsAgainOnItsNextFlight) {
  make_pool({.grenade = false, .delay = 0.4f, .hit_points = 100, .pool_index = 1});
  GameObject* first = pool->SpawnPooledObj(1, {0, 1, 0}, {});
  ASSERT_TRUE(first);
  auto& rocket = *first->get_component<ExplosiveObject>();
  run(0.6);
  EXPECT_EQ(rocket.blasts(), 1);
  EXPECT_FALSE(first->get_component<PrimitiveMesh>()->enabled());
  // The blast came at about 0.4 s and its sound ends near 0.9 s, so by 1.6 s in all the rocket has
  // had time to return.
  run(kClip + 0.5);
  EXPECT_FALSE(first->active_self()) << "back in the pool once its sound ended";
  EXPECT_FALSE(rocket.detonated);
  EXPECT_FALSE(rocket.audioPlayed);
  EXPECT_FLOAT_EQ(rocket.hitPoints, 100);
  EXPECT_TRUE(first->get_component<PrimitiveMesh>()->enabled());
  EXPECT_TRUE(first->get_component<BoxCollider>()->enabled()) << "a pooled one keeps its collider";

  GameObject* again = pool->SpawnPooledObj(1, {0, 1, 0}, {});
  ASSERT_EQ(again, first);
  run(0.6);
  // The count runs on across flights: a return to the pool restores the hit points and flags but
  // not this number.
  EXPECT_EQ(rocket.blasts(), 2) << "re-armed on its next activation";
}

TEST_F(PooledBlast, ARocketWhoseSetUpFailedStillFliesAndComesBack) {
  // No preferences store: registering the blast sound with the sound manager raises an error.
  make_world(false);
  GameObject& m = world->create_object("SoundManager");
  m.add_component<SoundManager>();
  make_pool({.grenade = false, .delay = 0.3f, .hit_points = 100, .pool_index = 1});
  // Read after the pool is built, so that only errors from the spawn onwards are counted.
  const size_t errors = world->error_count();
  GameObject* fired = pool->SpawnPooledObj(1, {0, 1, 0}, {});
  ASSERT_TRUE(fired);
  auto& rocket = *fired->get_component<ExplosiveObject>();
  run(0.5);
  EXPECT_GT(world->error_count(), errors) << "the failed set-up is reported";
  // Set-up counts as finished even though it raised an error. The blast and the return to the pool
  // still have to follow.
  EXPECT_TRUE(rocket.isInitialized);
  EXPECT_EQ(rocket.blasts(), 1);
  run(kClip + 0.5);
  EXPECT_FALSE(fired->active_self()) << "back in the pool, not waiting for ever";
}

TEST_F(PooledBlast, AGrenadeBlastsWhenItsFuseEndsAndReturnsToThePool) {
  make_pool({.grenade = false, .delay = 0.4f, .hit_points = 100, .pool_index = 1});
  GameObject* thrown = pool->SpawnPooledObj(2, {0, 1, 0}, {});
  ASSERT_TRUE(thrown);
  auto& grenade = *thrown->get_component<ExplosiveObject>();
  world->step();
  // The fuse of 0.5 s comes before the object's own delay of 0.1 s, so the blast is due at about
  // 0.6 s: after the first wait of 0.4 s and before the end of the second.
  thrown->get_component<GrenadeProjectile>()->light(0.5f);
  run(0.4);
  EXPECT_EQ(grenade.blasts(), 0) << "a grenade does not arm itself";
  run(0.4);
  EXPECT_EQ(grenade.blasts(), 1);
  run(kClip + 0.5);
  EXPECT_FALSE(thrown->active_self());
}

TEST_F(Blast, TheBlastSoundFollowsTheSoundManagersRules) {
  prefs->set_float(keys::kSoundVolume, 0.5f);
  GameObject& m = world->create_object("SoundManager");
  auto& manager = m.add_component<SoundManager>();
  // The manager is started before the barrel exists, so the barrel finds it during its own set-up.
  world->step();
  ExplosiveObject& e = explosive("Barrel", {0, 0, 0}, {});
  world->step();
  AudioSource& s = *e.aSource;
  EXPECT_FLOAT_EQ(s.volume(), 0.5f) << "the player's sound volume";
  // Muting comes after the barrel's set-up and has to reach a source that is already registered.
  manager.MuteSounds(true);
  EXPECT_TRUE(s.mute());
}

TEST_F(Blast, WithoutASoundManagerTheBlastStillSounds) {
  log::LogCapture logged;
  ExplosiveObject& e = explosive("Barrel", {0, 0, 0}, {});
  world->step();
  EXPECT_TRUE(logged.contains("no sound manager in the scene"));
  EXPECT_TRUE(e.isInitialized);
  e.ApplyDamage(100);
  run(0.2);
  EXPECT_TRUE(e.aSource->is_playing());
}

TEST_F(Blast, TheChecksFlagALoopingBlastSoundAndAPoolIndexOutsideThePool) {
  const std::string path = ::testing::TempDir() + "explosives_check.json";
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the checker opens it. The pool holds two objects: index 1 is its last valid one and 5
  // lies outside.
  std::ofstream(path) << R"({"objects": [
    {"name": "Pool", "components": [{"type": "ObjectPool", "fields": {"pooledObjects": ["Pool/A", "Pool/B"]}}],
     "children": [{"name": "A", "active": false}, {"name": "B", "active": false}]},
    {"name": "Humming", "components": [{"type": "AudioSource", "fields": {"loop": true}}, {"type": "ExplosiveObject"}]},
    {"name": "Stray", "components": [{"type": "ExplosiveObject", "fields": {"objectPoolIndex": 5}}]},
    {"name": "Pooled", "components": [{"type": "ExplosiveObject", "fields": {"objectPoolIndex": 1}}]}]})";
  const auto problems = SceneChecker(*world).check_scene_file(path);
  auto has = [&](const std::string& what) {
    for (auto& p : problems)
      if (p.find(what) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has("Humming")) << "a looping blast sound";
  EXPECT_TRUE(has("objectPoolIndex: 5")) << "outside the pool";
  EXPECT_FALSE(has("objectPoolIndex: 1"));
}

TEST_F(EnemyShots, AnEnemyShotSetsOffAnExplosiveBarrel) {
  player->set_active(false);
  // With no spread and no eye height added, the shot goes exactly to the point given to shoot_at.
  npc->inaccuracy = 0;
  ai->targetEyeHeight = 0;
  GameObject& barrel = wall({0, 1, 6}, {0.7f, 1.2f, 0.7f}, 0);
  auto& boom = barrel.add_component<ExplosiveObject>();
  boom.hitPoints = 1;
  GameObject& crate = wall({2, 1, 6}, {1, 1, 1}, 0);
  BreakableObject& beside = crate.add_component<BreakableObject>();
  // Enough hit points for the crate to survive the blast, so that its loss can be read afterwards.
  beside.hitPoints = 1000;
  world->step();
  shoot_at({0, 1, 6});
  // Read straight after the shot, because the barrel no longer exists once the blast has run.
  EXPECT_TRUE(boom.detonated) << "layer 0: the explosive receiver";
  world->run_seconds(0.5);  // the barrel, without a sound to wait for, is gone with its blast
  EXPECT_LT(beside.hitPoints, 1000) << "the blast reached the crate beside it";
}

}  // namespace
}  // namespace nr::game::test
