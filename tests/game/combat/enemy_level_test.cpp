// Enemies in a scene-hub level: one that sees a standing player chases, fires and ends the
// level with its own death scene, a player who drives away escapes, and only a shot that meets
// the body the player is in ends the level.
#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "enemy_level_fixture.h"
#include "kits/fps/character_damage.h"
#include "kits/fps/weapon_effects.h"

namespace nr::game::test {
namespace {

struct CatchCase {
  const char* enemy;
  const char* death_scene;
  const char* fail_sound;
};

class Caught : public EnemyLevel, public ::testing::WithParamInterface<CatchCase> {};

TEST_P(Caught, AnEnemyThatSeesAStandingPlayerChasesFiresAndEndsTheLevel) {
  const CatchCase& c = GetParam();
  get_out();
  GameObject& e = let_loose(c.enemy, {0, 0, -30});
  AI& ai = *e.get_component<AI>();
  ASSERT_EQ(ai.target.get(), obj("Soldier/Body")) << "the enemies chase the soldier once he is on foot";
  auto& tracers = *comp<WeaponEffects>("Soldier/Body");

  bool chased = false;
  Vec3 last_at{};
  for (int f = 0; f < 60 * 12 && !lost(); ++f) {
    last_at = e.transform().position();
    world->step();
    chased = chased || ai.state() == AIState::chase;
  }
  ASSERT_TRUE(lost()) << "caught within twelve seconds";
  EXPECT_TRUE(chased);
  EXPECT_GE(tracers.tracers_shown(), 1u) << "it fired";
  EXPECT_LT(distance(last_at, {0, 0, 0}), 13) << "from within its attack range";
  EXPECT_FALSE(e.active_self()) << "the enemy leaves the stage to its death scene";
  GameObject& scene = *obj(c.death_scene);
  EXPECT_TRUE(scene.active_self());
  EXPECT_NEAR(distance(scene.transform().position(), e.transform().position()), 0, 1e-4);
  EXPECT_EQ(level_sound(), c.fail_sound);
  EXPECT_FALSE(obj("Soldier")->active_self());
  run(0.1);
  EXPECT_TRUE(obj("Panels/P3")->active_self()) << "the level-failed panel";
}

INSTANTIATE_TEST_SUITE_P(Enemies, Caught,
                         ::testing::Values(CatchCase{"Jason", "Deaths/Jason", "jingle_level_failed_jason"},
                                           CatchCase{"Dog", "Deaths/Dog", "jingle_level_failed_dog"},
                                           CatchCase{"Clown", "Deaths/Clown", "jingle_level_failed_jason"}),
                         [](const auto& info) { return std::string(info.param.enemy); });

TEST_F(EnemyLevel, APlayerWhoDrivesAwayEscapesWhileAParkedOneIsCaught) {
  GameObject& car = *obj("Cars/Car0");
  GameObject& jason = let_loose("Jason", {0, 0, -30});
  AI& ai = *jason.get_component<AI>();
  world->step();
  ASSERT_EQ(ai.state(), AIState::chase) << "it has seen the car";
  for (int f = 0; f < 60 * 8; ++f) {
    car.transform().translate({0, 0, 20.0f / 60});  // away at 20 m/s; the enemy runs 5
    world->step();
  }
  EXPECT_FALSE(lost());
  EXPECT_TRUE(jason.active_self());
  EXPECT_EQ(ai.state(), AIState::patrol) << "it has given the car up";
  EXPECT_EQ(comp<WeaponEffects>("Soldier/Body")->tracers_shown(), 0u) << "never near enough to shoot";

  // The car stops: Jason comes across it again on his way and catches it.
  car.transform().set_position({0, 0.75f, 0});
  for (int f = 0; f < 60 * 15 && !lost(); ++f) world->step();
  EXPECT_TRUE(lost()) << "a shot that meets the car in use ends the level";
  EXPECT_TRUE(obj("Deaths/Jason")->active_self());
}

struct ShotCase {
  const char* name;
  bool on_foot;
  const char* blocker;  // what stands in the way: "", "Wall", "Enemies/Clown", "Cars/Car1"
  bool lean;            // the soldier leans right and the shot passes his body at the lean
  bool ends;
};

class Shots : public EnemyLevel, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(Shots, OnlyAShotThatMeetsTheBodyThePlayerIsInEndsTheLevel) {
  const ShotCase& c = GetParam();
  if (c.on_foot) get_out();
  std::string blocker = c.blocker;
  if (blocker == "Wall") {
    GameObject& w = world->create_object("Wall");
    w.transform().set_position({0, 1.5f, -10});
    w.add_component<BoxCollider>().set_size({4, 4, 0.5f});
  } else if (!blocker.empty()) {
    GameObject& b = *obj(blocker);
    b.transform().set_position({0, b.transform().position().y, -10});
    b.set_active(true);
    // Another enemy only stands in the way here: it neither hunts nor falls to the shots.
    if (auto* other = b.get_component<AI>()) other->set_enabled(false);
    if (auto* body = b.get_component<CharacterDamage>()) body->hitPoints = 10000;
  }
  Vec3 aim{0, 1.2f, 0};
  Vec3 from{0, 0, -20};
  if (c.lean) {
    comp<FPSRigidBodyWalker>("Soldier/Body")->set_lean(1);
    run(0.5);
    aim = {0.62f, obj("Soldier/Body/Lean")->transform().position().y, 0};
    from = {0.62f, aim.y - 1.6f, -20};
  }
  GameObject& jason = let_loose("Jason", from);
  AI& ai = *jason.get_component<AI>();
  ai.set_enabled(false);  // held still: the test aims
  ai.targetEyeHeight = 0;
  auto& npc = *jason.get_component<NPCAttack>();
  npc.inaccuracy = 0;
  for (int shot = 0; shot < 20 && !lost(); ++shot) {
    ai.lastVisibleTargetPosition = aim;
    call(&npc, [&] { npc.FireOneShot(); });
    world->run_frames(6);
  }
  EXPECT_TRUE(npc.hitObject);
  EXPECT_EQ(lost(), c.ends);
  EXPECT_EQ(jason.active_self(), !c.ends);
  EXPECT_EQ(obj("Deaths/Jason")->active_self(), c.ends);
  if (blocker == "Enemies/Clown") {
    EXPECT_LT(comp<CharacterDamage>("Enemies/Clown")->hitPoints, 10000) << "it took the shots";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Shots,
    ::testing::Values(ShotCase{"wall", true, "Wall", false, false},
                      ShotCase{"another_enemy", true, "Enemies/Clown", false, false},
                      ShotCase{"a_car_not_in_use", true, "Cars/Car1", false, false},
                      ShotCase{"soldier", true, "", false, true},
                      ShotCase{"soldier_lean_collider", true, "", true, true},
                      ShotCase{"car_in_use", false, "", false, true},
                      ShotCase{"wall_before_the_car", false, "Wall", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nr::game::test
