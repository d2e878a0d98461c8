// The damage receivers behind the one interface: each kind is found by kind on the object it
// sits on, takes the same Damage, and does what its kind does with it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "enemy_fixture.h"
#include "engine/physics/sphere_collider.h"
#include "kits/fps/body_part_damage.h"
#include "kits/fps/breakable_object.h"
#include "kits/fps/character_damage.h"
#include "kits/fps/falling_target.h"
#include "kits/fps/fps_player.h"
#include "kits/fps/lean_collider_damage.h"
#include "kits/fps/mine.h"

namespace nr::test {
namespace {

using Receivers = EnemyWorld;

// Sends Damage through the lookup by kind and then reads the concrete component to see what that
// kind did with it. The first test checks the lookup itself, and the later ones take the kinds in
// turn, ending with a mine whose blast reaches several of them at once. Timed effects such as
// removing a body or standing up again show only after the world has run. hit() sets just the
// amount, so a test that cares about the attacker or a melee hit fills those in itself.
Damage hit(float amount) {
  Damage d;
  d.amount = amount;
  return d;
}

TEST_F(Receivers, EachKindIsFoundByItsKindAndOnlyOnItsOwnObject) {
  struct Row {
    DamageKind kind;
    std::function<Component&(GameObject&)> add;
  };
  const std::vector<Row> rows{
      {DamageKind::player, [](GameObject& o) -> Component& { return o.add_component<FPSPlayer>(); }},
      {DamageKind::lean_collider, [](GameObject& o) -> Component& { return o.add_component<LeanColliderDamage>(); }},
      {DamageKind::character, [](GameObject& o) -> Component& { return o.add_component<CharacterDamage>(); }},
      {DamageKind::body_part, [](GameObject& o) -> Component& { return o.add_component<BodyPartDamage>(); }},
      {DamageKind::falling_target, [](GameObject& o) -> Component& { return o.add_component<FallingTarget>(); }},
      {DamageKind::breakable, [](GameObject& o) -> Component& { return o.add_component<BreakableObject>(); }},
      {DamageKind::mine, [](GameObject& o) -> Component& { return o.add_component<Mine>(); }},
  };
  for (const Row& r : rows) {
    GameObject& o = object("Target", {});
    GameObject& child = object("Child", {}, 0, &o);
    Component& c = r.add(o);
    DamageReceiver* found = DamageReceiver::on(o, r.kind);
    ASSERT_NE(found, nullptr) << int(r.kind);
    // The lookup returns the interface, and component_of leads back from it to the component that
    // was added.
    EXPECT_EQ(DamageReceiver::component_of(*found), &c);
    EXPECT_EQ(found->damage_kind(), r.kind);
    EXPECT_EQ(DamageReceiver::on(child, r.kind), nullptr) << "a receiver answers for its own object only";
    // Each object carries a single receiver, so asking for any of the other kinds must find
    // nothing.
    for (const Row& other : rows) {
      if (other.kind != r.kind) {
        EXPECT_EQ(DamageReceiver::on(o, other.kind), nullptr);
      }
    }
    // The object is still used on the next line, so the step that follows has to stay behind that
    // check. The lookup must already refuse it in between.
    world.destroy(o);
    EXPECT_EQ(DamageReceiver::on(o, r.kind), nullptr) << "one being destroyed takes no more hits";
    world.step();
  }
}

TEST_F(Receivers, ThePlayerLosesHitPointsRemembersTheAttackerAndDiesAtZero) {
  GameObject& me = player({0, 1, 0});
  FPSPlayer& fps = me.add_component<FPSPlayer>();
  GameObject& lean = object("Lean", {0.5f, 1.5f, 0}, 20, &me);
  lean.add_component<LeanColliderDamage>();
  GameObject& shooter = object("Shooter", {0, 0, 9});

  Damage bite = hit(30);
  bite.attacker = &shooter;
  bite.is_melee = true;
  DamageReceiver::on(me, DamageKind::player)->ApplyDamage(bite);
  // The character starts with 100 hit points, so this bite of 30 leaves 70 and the same bite
  // through the lean collider leaves 40.
  EXPECT_FLOAT_EQ(fps.hitPoints, 70);
  EXPECT_EQ(fps.last_attacker(), &shooter);
  EXPECT_TRUE(fps.last_hit_melee());

  // Through the lean collider: the character takes the amount, but not who dealt it.
  DamageReceiver::on(lean, DamageKind::lean_collider)->ApplyDamage(bite);
  EXPECT_FLOAT_EQ(fps.hitPoints, 40);
  EXPECT_EQ(fps.last_attacker(), nullptr);
  EXPECT_FALSE(fps.last_hit_melee());

  // NaN compares false with everything, so a plain test for a positive or a too large amount could
  // let it through and spoil the hit points for good.
  fps.ApplyDamage(std::nanf(""), &shooter, false);
  EXPECT_FLOAT_EQ(fps.hitPoints, 40) << "a broken amount changes nothing";
  EXPECT_FALSE(fps.dead());
  fps.ApplyDamage(45, &shooter, false);
  EXPECT_TRUE(fps.dead());
  fps.ApplyDamage(10, &shooter, false);
  // The 45 takes 40 down to -5. The value is not clamped at zero, which lets the test see that the
  // later 10 was dropped.
  EXPECT_FLOAT_EQ(fps.hitPoints, -5) << "the dead take no more hits";
  // The two bites and the 45 count; the NaN amount and the hit after death do not.
  EXPECT_EQ(fps.hits_taken(), 3);
}

TEST_F(Receivers, ACharacterDiesThroughItsBodyPartsItsAIStopsAndItsBodyTakesItsPlace) {
  AI& ai = enemy({3, 0, 4}, 90);
  GameObject& e = ai.object();
  CharacterDamage& character = e.add_component<CharacterDamage>();
  GameObject& body = object("DeadBody", {});
  // The body starts hidden and at the origin, so both its appearance and its position later on are
  // the work of the death.
  body.set_active(false);
  character.dead_body = &body;
  character.remove_delay = 1;
  GameObject& head = object("Head", {3, 1.7f, 4}, 13, &e);
  head.add_component<BodyPartDamage>().damage_multiplier = 2;
  world.step();  // the part finds its character when it is created

  Damage shot = hit(20);
  shot.attacker = &e;
  DamageReceiver::on(head, DamageKind::body_part)->ApplyDamage(shot);
  // 20 times the multiplier of 2 takes 40 from 100.
  EXPECT_FLOAT_EQ(character.hitPoints, 60) << "the head takes twice the damage";
  // A hit on the character itself is not multiplied, so 60 brings it to exactly zero, and zero
  // already counts as dead.
  DamageReceiver::on(e, DamageKind::character)->ApplyDamage(hit(60));
  EXPECT_TRUE(character.dead());
  EXPECT_FALSE(ai.enabled());
  EXPECT_TRUE(body.active_self());
  EXPECT_EQ(body.transform().position(), (Vec3{3, 0, 4}));
  EXPECT_TRUE(e.active_self()) << "the body goes after remove_delay";
  run(1.1);
  EXPECT_FALSE(e.active_self());
}

TEST_F(Receivers, AFallingTargetFallsWhenKnockedDownAndStandsUpAgain) {
  GameObject& t = object("Target", {});
  FallingTarget& target = t.add_component<FallingTarget>();
  target.hitPoints = 30;
  target.reset_time = 1;
  DamageReceiver& r = *DamageReceiver::on(t, DamageKind::falling_target);
  // 30 less 20 leaves 10 and the target stands; the next 15 takes it below zero and it falls.
  r.ApplyDamage(hit(20));
  EXPECT_FALSE(target.fallen());
  r.ApplyDamage(hit(15));
  EXPECT_TRUE(target.fallen());
  run(0.4);
  EXPECT_NEAR(angle_between(t.transform().rotation(), Quat::identity()), 90, 0.5);
  r.ApplyDamage(hit(100));
  EXPECT_EQ(target.times_knocked_down(), 1) << "a fallen target takes no hits";
  // About 1.6 s have now passed since the fall, enough for the reset_time of 1 and the turn back
  // up. Standing up also restores the 30 hit points the test had set.
  run(1.2);
  EXPECT_FALSE(target.fallen());
  EXPECT_NEAR(angle_between(t.transform().rotation(), Quat::identity()), 0, 0.5);
  EXPECT_FLOAT_EQ(target.hitPoints, 30);
}

TEST_F(Receivers, ABreakableBreaksIntoItsPiecesAtItsPlace) {
  GameObject& crate = object("Crate", {2, 0, 2});
  BreakableObject& b = crate.add_component<BreakableObject>();
  GameObject& pieces = object("Pieces", {});
  pieces.set_active(false);
  b.broken_object = &pieces;
  // A breakable has 20 hit points unless set otherwise, as the far crate in the mine test shows,
  // so 25 breaks it in one hit.
  DamageReceiver::on(crate, DamageKind::breakable)->ApplyDamage(hit(25));
  EXPECT_TRUE(b.broken());
  EXPECT_FALSE(crate.active_self());
  EXPECT_TRUE(pieces.active_self());
  EXPECT_EQ(pieces.transform().position(), (Vec3{2, 0, 2}));
}

TEST_F(Receivers, AMineHurtsReceiversInReachByDistanceSetsOffOtherMinesAndPushesBodies) {
  auto with_box = [&](const char* name, Vec3 at) -> GameObject& {
    GameObject& o = object(name, at);
    o.add_component<BoxCollider>();
    return o;
  };
  GameObject& m1 = with_box("Mine1", {0, 0, 0});
  Mine& mine = m1.add_component<Mine>();
  // The mines are 4 apart and a blast reaches 5, so the first one can set off the second.
  GameObject& m2 = with_box("Mine2", {4, 0, 0});
  Mine& second = m2.add_component<Mine>();
  GameObject& near_crate = with_box("Near", {0, 0, 2.5f});
  BreakableObject& near_b = near_crate.add_component<BreakableObject>();
  // Enough hit points to survive both blasts, so that the exact loss can be read.
  near_b.hitPoints = 1000;
  GameObject& far_crate = with_box("Far", {0, 0, 20});
  BreakableObject& far_b = far_crate.add_component<BreakableObject>();
  GameObject& ball = object("Ball", {-2, 0, 0});
  ball.add_component<SphereCollider>();
  Rigidbody& rb = ball.add_component<Rigidbody>();
  // Without gravity, the speed checked at the end can only come from the blast.
  rb.set_use_gravity(false);
  GameObject& me = player({0, 1, -3});
  FPSPlayer& fps = me.add_component<FPSPlayer>();
  GameObject& lean = object("Lean", {0, 1.5f, -3}, 20, &me);
  lean.add_component<SphereCollider>().set_radius(0.3f);
  lean.add_component<LeanColliderDamage>();
  world.step();

  DamageReceiver::on(m1, DamageKind::mine)->ApplyDamage(hit(5));
  EXPECT_TRUE(mine.detonated());
  EXPECT_TRUE(second.detonated()) << "a mine in the blast goes off in turn";
  EXPECT_FALSE(m1.active_self());
  // The loss is 120 at the centre and falls evenly to zero at distance 5. The first mine, 2.5
  // away, takes 60; the second, about 4.72 away, takes about 6.8, which leaves roughly 933.2.
  EXPECT_FLOAT_EQ(near_b.hitPoints, 1000 - 120 * (1 - 2.5f / 5) - 120 * (1 - distance(Vec3{4, 0, 0}, {0, 0, 2.5f}) / 5))
      << "both blasts reach it, each less with distance";
  EXPECT_FALSE(far_b.broken());
  EXPECT_FLOAT_EQ(far_b.hitPoints, 20);
  // The player is about 3.16 from the first mine and loses about 44.1. The second mine is about
  // 5.1 away and adds nothing. The lean collider is in reach too, so passing its share on would
  // take hit points twice.
  EXPECT_FLOAT_EQ(fps.hitPoints, 100 - 120 * (1 - distance(Vec3{0, 1, -3}, {}) / 5))
      << "once for the character, not again for its lean collider";
  world.step();
  world.step();
  EXPECT_LT(rb.velocity().x, -1) << "the ball is blown away from the mine";
}

}  // namespace
}  // namespace nr::test
