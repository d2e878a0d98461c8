// The enemy attack on its own: where a shot aims, how a burst runs, what a shot meets and
// damages, the report's volume over many shots, and the muzzle flash.
#include <gtest/gtest.h>

#include <set>

#include "engine/physics/rigidbody.h"
#include "kits/fps/breakable_object.h"
#include "kits/fps/character_damage.h"
#include "npc_attack_fixture.h"

namespace nr::game::test {
namespace {

// Drives an enemy's shots directly and checks the aim, the ray, the damage, the sound and the
// muzzle flash that result. Single shots go through the fixture's shoot_at, which gives the
// position where the AI saw the player; bursts start with Fire and advance by stepping the world.
// Each check then reads the state the shot left on the shared npc, ai, player and effects objects.
// A test that fires at several targets must switch the earlier ones off, or they would still stand
// in the line of fire.
struct AimCase {
  const char* name;
  Vec3 seen;
  float inaccuracy;
  bool crouched, prone, at_other_enemy;
  Vec3 player_euler;
  Vec3 aim;
};

class Aim : public EnemyShots, public ::testing::WithParamInterface<AimCase> {};

// The standing case sees the player at y 1 and expects the aim at 1.6, a lift of 0.6. Turned 90
// degrees about z, the same lift points along -x, so the tilted case expects x -0.6 with y still
// 1.
TEST_P(Aim, ShotGoesWhereTheAISawThePlayerRaisedToTheHeadOfAStandingOne) {
  const AimCase& c = GetParam();
  npc->inaccuracy = c.inaccuracy;
  walker->crouched = c.crouched;
  walker->prone = c.prone;
  player->transform().set_rotation(Quat::euler(c.player_euler));
  // The second enemy exists in every case, so only the assignment to TargetAIComponent sets the
  // at_other_enemy case apart.
  GameObject& other = object("OtherEnemy", {5, 0, 5});
  if (c.at_other_enemy) ai->TargetAIComponent = &other.add_component<AI>();
  shoot_at(c.seen);
  EXPECT_NEAR(distance(npc->targetPos, c.aim), 0, 1e-5) << npc->targetPos.x << "," << npc->targetPos.y << "," << npc->targetPos.z;
  EXPECT_EQ(npc->rayOrigin, (Vec3{0, ai->eyeHeight, 0}));
  EXPECT_NEAR(distance(npc->targetDir, (c.aim - npc->rayOrigin).normalized()), 0, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Aim,
    ::testing::Values(
        // Within 2.5 units the shot goes exactly where the player was seen, error and lift aside.
        AimCase{"close_quarters", {0, 1, 2}, 0.5f, false, false, false, {}, {0, 1, 2}},
        AimCase{"standing", {0, 1, 20}, 0, false, false, false, {}, {0, 1.6f, 20}},
        AimCase{"crouched", {0, 1, 20}, 0, true, false, false, {}, {0, 1, 20}},
        AimCase{"prone", {0, 1, 20}, 0, false, true, false, {}, {0, 1, 20}},
        AimCase{"at_another_enemy", {0, 1, 20}, 0, false, false, true, {}, {0, 1, 20}},
        // The lift follows the player's own up direction.
        AimCase{"tilted_player", {0, 1, 20}, 0, false, false, false, {0, 0, 90}, {-0.6f, 1, 20}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyShots, AimErrorStaysWithinTheInaccuracyOnEachAxisAndVaries) {
  npc->inaccuracy = 0.5f;
  // Both bounds start outside the allowed range of -0.5 to 0.5, so the first shot replaces them on
  // each axis.
  Vec3 lo{1, 1, 1}, hi{-1, -1, -1};
  for (int i = 0; i < 300; ++i) {
    shoot_at({0, 1, 20});
    // The lift of 0.6 is part of the subtracted point, which leaves only the random error in e.
    const Vec3 e = npc->targetPos - Vec3{0, 1.6f, 20};
    lo = {std::min(lo.x, e.x), std::min(lo.y, e.y), std::min(lo.z, e.z)};
    hi = {std::max(hi.x, e.x), std::max(hi.y, e.y), std::max(hi.z, e.z)};
  }
  // The outer limit proves the error is bounded and the inner one that it fills its range. With an
  // even spread, 300 shots that all miss the last tenth at one end are practically impossible (0.9
  // to the power 300).
  for (float v : {lo.x, lo.y, lo.z}) {
    EXPECT_GE(v, -0.5f - 1e-5f);
    EXPECT_LT(v, -0.4f);
  }
  for (float v : {hi.x, hi.y, hi.z}) {
    EXPECT_LE(v, 0.5f + 1e-5f);
    EXPECT_GT(v, 0.4f);
  }
}

// Runs one burst from the AI's call to its end; returns the shots and their times.
struct Burst {
  int shots = 0;
  std::vector<double> times;
};

class Bursts : public EnemyShots {
 protected:
  // Fire may shoot at once, so the count is compared right after the call and then after each
  // frame. One time is kept per rise in the count, so two shots within one frame would be recorded
  // as one.
  Burst burst() {
    Burst b;
    uint64_t before = shots();
    world->guarded(npc, "test", [&] { npc->Fire(); });
    if (shots() > before) b.times.push_back(world->time().time);
    before = shots();
    // The cap of 600 frames makes a burst that never ends fail its checks instead of hanging the
    // test.
    for (int f = 0; f < 600 && !npc->doneShooting; ++f) {
      world->step();
      if (shots() > before) b.times.push_back(world->time().time);
      before = shots();
    }
    b.shots = int(b.times.size());
    world->run_seconds(0.2);
    return b;
  }
};

// The row 2+3 expects 2, 3 or 4 shots, as the extra is 0, 1 or 2 and never 3 itself. The row 0+0
// expects 1, since a burst fires at least once.
TEST_F(Bursts, ABurstFiresBurstShotsPlusARandomExtraBelowRandomShotsAtTheFireRate) {
  struct Row {
    int burst, random;
    std::set<int> counts;
  };
  // A burst's first check still sees the previous burst's extra, so the rows go from none up.
  for (const Row& r : {Row{0, 0, {1}}, Row{3, 0, {3}}, Row{2, 3, {2, 3, 4}}}) {
    npc->burstShots = r.burst;
    npc->randomShots = r.random;
    std::set<int> seen;
    // Forty bursts make it very unlikely that one of the three possible counts in the last row
    // never turns up.
    for (int i = 0; i < 40; ++i) {
      Burst b = burst();
      seen.insert(b.shots);
      for (size_t k = 1; k < b.times.size(); ++k)
        EXPECT_GE(b.times[k] - b.times[k - 1], npc->fireRate - 1e-6) << "one shot per fireRate at most";
    }
    EXPECT_EQ(seen, r.counts) << r.burst << "+" << r.random;
    EXPECT_TRUE(npc->doneShooting);
    EXPECT_EQ(npc->shotsFired, 0);
  }
}

TEST_F(Bursts, ABurstEndsWhenTheAIStopsTargetingThePlayer) {
  // Twenty shots are more than 14 frames can hold, so the target changes in the middle of the
  // burst. The two ASSERT lines below confirm that.
  npc->burstShots = 20;
  world->guarded(npc, "test", [&] { npc->Fire(); });
  world->run_frames(14);
  const uint64_t so_far = shots();
  ASSERT_GE(so_far, 2u);
  ASSERT_FALSE(npc->doneShooting);
  GameObject& decoy = object("Decoy", {10, 0, 0});
  ai->target = &decoy;  // chasing something else now
  world->run_frames(30);
  EXPECT_TRUE(npc->doneShooting);
  EXPECT_EQ(shots(), so_far);

  // The player's lean object counts as the player.
  GameObject& lean = object("Lean", {0.5f, 1.5f, 20});
  walker->leanObj = &lean;
  ai->target = &lean;
  world->guarded(npc, "test", [&] { npc->Fire(); });
  world->run_frames(30);
  // so_far still holds the count from before the decoy, so the four further shots all come from
  // this second burst.
  EXPECT_GE(shots(), so_far + 4);
}

TEST_F(Bursts, NothingFiresWhileReloading) {
  npc->burstShots = 3;
  npc->reloading = true;
  Burst b = burst();
  EXPECT_EQ(b.shots, 0);
  EXPECT_FALSE(npc->shooting);
}

TEST_F(EnemyShots, AShotMeetsTheFirstThingOnItsWayNotTheEnemyItself) {
  npc->inaccuracy = 0;
  // The wall stands at z 10, half way to the player at z 20, and is large enough to cover the line
  // of fire.
  GameObject& w = wall({0, 1.5f, 10}, {4, 4, 0.5f});
  shoot_at({0, 1, 20});
  EXPECT_TRUE(npc->hitObject);
  EXPECT_EQ(fps->hits_taken(), 0) << "the wall takes the shot";
  w.set_active(false);
  shoot_at({0, 1, 20});
  EXPECT_EQ(fps->hits_taken(), 1);
  EXPECT_EQ(fps->last_attacker(), enemy);
  // One hit costs between one and two times damage, so the exact loss is not fixed and only its
  // limits are checked.
  EXPECT_GE(fps->hitPoints, 100 - 2 * npc->damage);
  EXPECT_LE(fps->hitPoints, 100 - npc->damage);

  // A shot that ends at the aim point short of everything meets nothing.
  shoot_at({0, 1, 8});
  // hitObject was true after the first shot, so this also shows that a later miss clears it.
  EXPECT_FALSE(npc->hitObject);
}

TEST_F(EnemyShots, ShotsDamageByTheLayerOfWhatTheyHitAndPushBodies) {
  // With the player off, only the object placed at z 6 can take the shot.
  player->set_active(false);
  npc->inaccuracy = 0;
  ai->targetEyeHeight = 0;

  GameObject& crate = wall({0, 1, 6}, {1, 1, 1}, 0);
  BreakableObject& breakable = crate.add_component<BreakableObject>();
  breakable.hitPoints = 1000;
  shoot_at({0, 1, 6});
  EXPECT_LT(breakable.hitPoints, 1000) << "layer 0: a breakable";
  crate.set_active(false);

  GameObject& guard = wall({0, 1, 6}, {1, 2, 1}, 13);
  CharacterDamage& character = guard.add_component<CharacterDamage>();
  shoot_at({0, 1, 6});
  EXPECT_LT(character.hitPoints, 100) << "layer 13: a character";
  EXPECT_EQ(character.last_attacker(), enemy);
  guard.set_active(false);

  GameObject& odd = wall({0, 1, 6}, {1, 2, 1}, 18);
  // The same component lost hit points on layer 0, so the unchanged 20 comes from the layer and
  // not from the kind of object.
  BreakableObject& not_hurt = odd.add_component<BreakableObject>();
  shoot_at({0, 1, 6});
  EXPECT_TRUE(npc->hitObject);
  EXPECT_EQ(not_hurt.hitPoints, 20) << "other layers take no damage";
  odd.set_active(false);

  GameObject& ball = wall({0, 1, 6}, {1, 1, 1}, 0);
  Rigidbody& rb = ball.add_component<Rigidbody>();
  // Without gravity the velocity comes from the shot alone.
  rb.set_use_gravity(false);
  world->step();
  shoot_at({0, 1, 6});
  world->run_frames(3);
  // force x direction / (physics step x 100) for one step on a body of mass 1.
  EXPECT_NEAR(rb.velocity().z, 20 * npc->targetDir.z / (0.02f * 100) * 0.02f, 0.01f) << "pushed along the shot";
}

TEST_F(EnemyShots, TheReportStaysAtItsLevelOverManyShots) {
  prefs->set_float(keys::kSoundVolume, 0.5f);
  const float expected = kClipLevel * 0.8f * 0.5f;
  float first = 0, last = 0;
  for (int i = 0; i < 40; ++i) {
    // Each shot is measured from its own first sample, so a louder earlier report cannot hide a
    // quieter later one.
    const size_t from = now_sample();
    shoot_at({0, 1, 20});
    world->run_frames(5);
    const float level = loudest_since(from);
    if (i == 0) first = level;
    last = level;
    // If each shot multiplied the volume by the setting again, it would fall from 0.4 to 0.2 on
    // the second shot.
    EXPECT_NEAR(source->volume(), 0.8f * 0.5f, 1e-6) << "the source's volume x SoundVolume, not compounded";
  }
  EXPECT_NEAR(first, expected, 1e-3);
  EXPECT_NEAR(last, expected, 1e-3) << "the fortieth report is as loud as the first";
  EXPECT_EQ(source->clip().name(), "shot");
  EXPECT_GE(source->pitch(), npc->fireFxRandPitch);
  EXPECT_LE(source->pitch(), 1.0f);
}

TEST_F(EnemyShots, ReportIsSilentAtSoundVolumeZeroAndFourFifthsOfTheClipTimesTheSetting) {
  struct Row {
    float sound_volume, level;
  };
  for (const Row& r : {Row{0, 0}, Row{1, 0.8f * kClipLevel}, Row{0.25f, 0.2f * kClipLevel}}) {
    // The setting changes between shots on the same enemy, so it has to be read again for each
    // report.
    prefs->set_float(keys::kSoundVolume, r.sound_volume);
    const size_t from = now_sample();
    shoot_at({0, 1, 20});
    world->run_frames(5);
    EXPECT_NEAR(loudest_since(from), r.level, 1e-3) << r.sound_volume;
  }
}

TEST_F(EnemyShots, TheMuzzleFlashShowsForAMomentAfterEachShot) {
  world->guarded(npc, "test", [&] { npc->Fire(); });
  EXPECT_FALSE(muzzle->enabled());
  world->step();
  EXPECT_TRUE(muzzle->enabled()) << "shown by the after-frame step";
  world->run_frames(3);
  EXPECT_FALSE(muzzle->enabled()) << "hidden once a third of fireRate has passed";
  EXPECT_EQ(effects->tracers_shown(), 1u);
  EXPECT_NEAR(distance(effects->last_tracer_start(),
                       muzzle->object().transform().position() + npc->targetDir * -3.0f),
              0, 1e-4)
      << "the tracer starts three units behind the muzzle along the shot";
}

}  // namespace
}  // namespace nr::game::test
