// Trigger reports: moving in and out, teleports, several colliders, deactivation and destroy,
// which pairs report, and a volume that turns itself off on the first report.
#include <stdexcept>

#include "engine/log/log.h"
#include "physics_fixture.h"
#include "trigger_recorder.h"

namespace nr::test {
namespace {

using Log = std::vector<std::string>;

// The volume under test is a static trigger spanning -1 to 1 in x and z and 0 to 2 in y. Recorders
// on it and on the moving objects write to one shared log, which is cleared before each test, so
// an expected log checks both sides of a pair and their order.
class Triggers : public PhysicsTest {
 protected:
  void SetUp() override {
    trigger_log().clear();
    BoxCollider& z = box("Zone", {0, 1, 0}, {2, 2, 2});
    z.set_is_trigger(true);
    zone = &z.object();
    zone_rec = &zone->add_component<TriggerRecorder>();
  }
  // A kinematic ball, moved by code.
  GameObject& mover(const std::string& name, Vec3 pos) {
    // The ball has radius 0.5. Being kinematic it does not fall, so the reports come only from the
    // positions a test sets.
    Rigidbody& rb = ball(name, pos);
    rb.set_is_kinematic(true);
    rb.object().add_component<TriggerRecorder>();
    return rb.object();
  }
  void steps(int n) { run_steps(n); }
  // Empties the log as it reads it, so each check covers just the steps since the previous one,
  // and an extra report in between makes the next check fail.
  Log take() {
    Log l = trigger_log();
    trigger_log().clear();
    return l;
  }
  // Both pointers are borrowed from the world. Tests may deactivate the zone but must not destroy
  // it while they still use these.
  GameObject* zone = nullptr;
  TriggerRecorder* zone_rec = nullptr;
};

TEST_F(Triggers, MovingThroughReportsEnterOnceThenLeaveOnce) {
  GameObject& b = mover("Ball", {-5, 1, 0});
  Log seen;
  // Steps of 0.25 are exact in a float, so x * 4 is a whole number that names the position: -1.5
  // is tagged -6, and 1.75, the first place clear of the volume, is tagged 7.
  for (float x = -5; x <= 5.01f; x += 0.25f) {
    b.transform().set_position({x, 1, 0});
    steps(2);
    for (auto& l : take()) seen.push_back(l + " @" + std::to_string(int(std::round(x * 4))));
  }
  // Touching counts as inside: from the centre at -1.5 (surface on the face) to 1.5.
  EXPECT_EQ(seen, (Log{"Zone enter Ball @-6", "Ball enter Zone @-6", "Zone exit Ball @7", "Ball exit Zone @7"}));
}

TEST_F(Triggers, ADynamicBodyFallingIntoAVolumeEntersAndStays) {
  ground();
  Rigidbody& rb = ball("Ball", {0, 6, 0});
  rb.object().add_component<TriggerRecorder>();
  world.run_seconds(3);
  EXPECT_NEAR(rb.position().y, 0.5f, 0.02f);
  // The log covers all three seconds, so a leave or a second enter while the ball settles would
  // show. The ground's top touches the volume's lower face too, but both are static and nothing is
  // reported for it.
  EXPECT_EQ(take(), (Log{"Zone enter Ball", "Ball enter Zone"}));
}

TEST_F(Triggers, TeleportsCountOnlyWhereABodyIsAtAStep) {
  GameObject& b = mover("Ball", {-5, 1, 0});
  steps(3);
  b.transform().set_position({5, 1, 0});  // straight across: never inside at a step
  steps(3);
  EXPECT_EQ(take(), Log{});
  b.transform().set_position({0, 1, 0});
  steps(1);
  EXPECT_EQ(take(), (Log{"Zone enter Ball", "Ball enter Zone"}));
  b.transform().set_position({0, 1, 0.3f});  // moving within: no change
  steps(3);
  EXPECT_EQ(take(), Log{});
  b.transform().set_position({0, 1, 9});
  steps(1);
  EXPECT_EQ(take(), (Log{"Zone exit Ball", "Ball exit Zone"}));
}

// The recorder sits on the car, not on its parts. The zone is told which part entered, while the
// car hears once for each part.
TEST_F(Triggers, TwoCollidersEachReportAndBodiesHearForTheirParts) {
  GameObject& a = mover("A", {0, 1, -0.5f});
  GameObject& car = object("Car", {0, 1, 8});
  car.add_component<Rigidbody>().set_is_kinematic(true);
  car.add_component<TriggerRecorder>();
  box("Body", {0, 0, 0}, {1, 1, 2}, &car);
  box("Cabin", {0, 1, 0}, {1, 0.5f, 1}, &car);
  steps(1);
  EXPECT_EQ(take(), (Log{"Zone enter A", "A enter Zone"}));
  // Body now spans z -0.5 to 1.5 and Cabin y 1.25 to 1.75, so both overlap the zone in the same
  // step.
  car.transform().set_position({0, 0.5f, 0.5f});
  steps(1);
  EXPECT_EQ(take(), (Log{"Zone enter Body", "Car enter Zone", "Zone enter Cabin", "Car enter Zone"}));
  a.transform().set_position({0, 1, 9});
  car.transform().set_position({0, 1, -9});
  steps(1);
  // All three pairs end in one step, and the leaves come in the order in which the pairs entered.
  EXPECT_EQ(take(),
            (Log{"Zone exit A", "A exit Zone", "Zone exit Body", "Car exit Zone", "Zone exit Cabin", "Car exit Zone"}));
}

TEST_F(Triggers, DeactivationAndDestroyLeaveWithoutAReportAndComingBackEntersAgain) {
  GameObject& b = mover("Ball", {0, 1, 0});
  steps(1);
  EXPECT_EQ(take().size(), 2u);
  b.set_active(false);
  steps(2);
  EXPECT_EQ(take(), Log{});
  // The pair itself is dropped, not just its report; a pair left behind would keep the return
  // below from counting as a new enter.
  EXPECT_EQ(physics.trigger_pair_count(), 0u);
  b.set_active(true);
  steps(1);
  EXPECT_EQ(take(), (Log{"Zone enter Ball", "Ball enter Zone"}));

  zone->set_active(false);
  steps(2);
  zone->set_active(true);
  steps(1);
  EXPECT_EQ(take(), (Log{"Zone enter Ball", "Ball enter Zone"}));

  b.get_component<SphereCollider>()->set_enabled(false);
  steps(1);
  b.get_component<SphereCollider>()->set_enabled(true);
  steps(1);
  // The log also covers the step with the collider disabled, so it shows that disabling gives no
  // leave report either.
  EXPECT_EQ(take(), (Log{"Zone enter Ball", "Ball enter Zone"}));

  world.destroy(b);
  steps(3);
  EXPECT_EQ(take(), Log{});
  EXPECT_EQ(physics.trigger_pair_count(), 0u);
}

TEST_F(Triggers, AVolumeThatTurnsItselfOffOnTheFirstPartReactsOnce) {
  // The hook runs inside the zone's own report, so the zone goes inactive while other reports of
  // that step are still due.
  zone_rec->hook = [](TriggerRecorder& r, Collider&, bool enter) {
    if (enter) r.object().set_active(false);
  };
  GameObject& car = object("Car", {0, 1, 8});
  car.add_component<Rigidbody>().set_is_kinematic(true);
  car.add_component<TriggerRecorder>();
  box("Body", {0, 0, 0}, {1, 1, 2}, &car).object().add_component<TriggerRecorder>();
  box("Cabin", {0, 1, 0}, {1, 0.5f, 1}, &car).object().add_component<TriggerRecorder>();
  box("Bumper", {0, -0.3f, 1}, {1, 0.3f, 0.3f}, &car);
  car.transform().set_position({0, 0.5f, 0.5f});
  steps(5);
  // Cabin overlaps the zone as well, but the zone is off before its turn. Body and Car do not hear
  // their side of the first pair, and no leave follows. Bumper, at z 1.35 to 1.65, lies beyond the
  // zone's face at 1.
  EXPECT_EQ(take(), Log{"Zone enter Body"});
  EXPECT_EQ(zone_rec->enters, 1);
  EXPECT_FALSE(zone->active_self());
}

TEST_F(Triggers, WhichPairsReport) {
  // Static against static: never.
  box("Crate", {0.5f, 1, 0}, {1, 1, 1}).object().add_component<TriggerRecorder>();
  // A second static volume overlapping the first: never.
  BoxCollider& other = box("Other", {1.5f, 1, 0}, {2, 2, 2});
  other.set_is_trigger(true);
  steps(2);
  EXPECT_EQ(take(), Log{});
  // A trigger on a kinematic body meets both volumes and the crate; the trigger pair reports
  // once, not once from each side.
  GameObject& probe = mover("Probe", {0.5f, 1, 3});
  probe.get_component<SphereCollider>()->set_is_trigger(true);
  steps(1);
  probe.transform().set_position({0.5f, 1, 0});
  steps(1);
  // The probe spans x 0 to 1 and reaches Other, which starts at 0.5. Other has no recorder, so its
  // side leaves no line.
  EXPECT_EQ(take(), (Log{"Zone enter Probe", "Probe enter Zone", "Probe enter Other", "Probe enter Crate",
                         "Crate enter Probe"}));
  // Layers that ignore each other, and ignored pairs, do not report.
  GameObject& b = mover("Ball", {0, 1, 5});
  b.set_layer(11);
  physics.ignore_layer_collision(0, 11);
  b.transform().set_position({-0.4f, 1, 0});  // in the zone, touching the probe
  steps(1);
  EXPECT_EQ(take(), Log{});
  physics.ignore_layer_collision(0, 11, false);
  physics.ignore_collision(*zone->get_component<BoxCollider>(), *b.get_component<SphereCollider>());
  steps(1);
  // The ball has not moved since the layers were ignored, yet the next step reports it. Its centre
  // is 0.9 from the probe's, less than the two radii together. It also reaches the crate, but
  // neither of those is a trigger.
  EXPECT_EQ(take(), (Log{"Probe enter Ball", "Ball enter Probe"}));
}

TEST_F(Triggers, LeavesComeBeforeEntersAndAFailingHandlerStopsOnlyItself) {
  GameObject& b = mover("Ball", {0, 1, 0});
  BoxCollider& next = box("Next", {3, 1, 0}, {2, 2, 2});
  next.set_is_trigger(true);
  next.object().add_component<TriggerRecorder>();
  steps(1);
  take();
  // Set after the first enter, so it throws on the leave. The recorder writes its line before
  // calling the hook, which is why that leave is still in the log.
  zone_rec->hook = [](TriggerRecorder&, Collider&, bool) { throw std::runtime_error("broken handler"); };
  log::LogCapture cap;
  b.transform().set_position({3, 1, 0});
  steps(1);
  EXPECT_EQ(take(), (Log{"Zone exit Ball", "Ball exit Zone", "Next enter Ball", "Ball enter Next"}));
  EXPECT_TRUE(cap.contains("broken handler"));
}

TEST_F(Triggers, APausedWorldReportsNothingUntilItRunsAgain) {
  world.set_time_scale(0);
  GameObject& b = mover("Ball", {0, 1, 5});
  b.transform().set_position({0, 1, 0});
  uint64_t before = physics.steps();
  // Time has to be run in seconds here: steps() loops until the step count rises, which it does
  // not do at time scale 0.
  world.run_seconds(1);
  EXPECT_EQ(physics.steps(), before);
  EXPECT_EQ(take(), Log{});
  world.set_time_scale(1);
  steps(2);
  EXPECT_EQ(take(), (Log{"Zone enter Ball", "Ball enter Zone"}));
}

}  // namespace
}  // namespace nr::test
