// Delayed calls and timed sequences under deactivation, destruction and a time scale of 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"
#include "tests/support/recorder.h"

namespace nr::test {
namespace {

// Schedules delayed calls and coroutine sequences on components in a world, advances that world by
// frames or seconds, and checks what ran and in which order. The evidence is `seen`: the ops and
// sequence bodies append an entry at each point they reach, so a missing entry means work that was
// ended and the order of entries is the order of execution. Calls are scheduled by the names
// registered in reflect(). The last test uses a second component that counts fixed steps to check
// the limits on the time scale.
class Stepper : public Component {
  NR_COMPONENT(Stepper, Component)
 public:
  std::vector<std::string> seen;
  std::function<void(Stepper&)> on_tick;
  // The entry carries the frame number, so tests compare only its first four characters or count
  // entries. The hook runs after the entry is recorded, so a hook that destroys objects cannot
  // lose it.
  void Tick() {
    seen.push_back("Tick@" + std::to_string(time().frame_count));
    if (on_tick) on_tick(*this);
  }
  void Tock() { seen.push_back("Tock"); }
  static void reflect(TypeBuilder<Stepper>& t) {
    t.op("Tick", &Stepper::Tick);
    t.op("Tock", &Stepper::Tock);
  }

  // Waits after every step, the last included, so "done" comes `steps` waits after the start:
  // Counting(2, 0.3) records step0 at 0, step1 at about 0.3 and done at about 0.6 seconds.
  Sequence Counting(int steps, double wait) {
    for (int i = 0; i < steps; ++i) {
      seen.push_back("step" + std::to_string(i));
      co_await wait_seconds(wait);
    }
    seen.push_back("done");
  }
  Sequence StopsItself() {
    seen.push_back("a");
    stop_sequence("self");
    seen.push_back("b");  // runs on until it suspends
    co_await next_frame();
    seen.push_back("never");
  }
  // Each generation starts the next under the same name while it is still running itself, which
  // shows that a restart does not end the older sequence. The check on `generation` limits the
  // chain to 0, 1 and 2.
  Sequence Restarts(int generation) {
    seen.push_back("gen" + std::to_string(generation));
    co_await next_frame();
    if (generation < 2) start_sequence("again", Restarts(generation + 1));
    co_await next_frame();
    seen.push_back("tail" + std::to_string(generation));
  }
  Sequence DeactivatesOwnObject() {
    seen.push_back("before");
    // Deactivation ends this sequence while its own body is executing, so the body still reaches
    // "after" and is dropped only at the next suspension.
    object().set_active(false);
    seen.push_back("after");
    co_await next_frame();
    seen.push_back("never");
  }
  Sequence Inner() {
    seen.push_back("inner");
    co_await next_frame();
    seen.push_back("inner-done");
  }
  Sequence Outer() {
    seen.push_back("outer");
    co_await Inner();
    seen.push_back("outer-done");
  }
  Sequence Throws() {
    // Suspending first makes the error arise when the world resumes the sequence, not inside the
    // start_sequence call in the test.
    co_await next_frame();
    Ref<GameObject> empty;
    empty->set_active(true);
  }
};
NR_REGISTER_COMPONENT(Stepper)

class Timing : public ::testing::Test {
 protected:
  Stepper& make(const char* name = "o") { return world.create_object(name).add_component<Stepper>(); }
  World world;
};

TEST_F(Timing, DelayedCallsOfOneNameBothFireInScheduleOrder) {
  Stepper& s = make();
  // The later call is scheduled first, so schedule order alone would give Tock, Tick, Tick; the
  // expected Tick, Tock, Tick needs due time first and schedule order only for ties.
  s.invoke("Tock", 0.1f);
  s.invoke("Tick", 0.05f);
  s.invoke("Tick", 0.1f);
  world.run_seconds(0.3);
  // Tick (due 0.05) fires first; the two due at 0.1 fire in the order they were scheduled.
  ASSERT_EQ(s.seen.size(), 3u);
  EXPECT_EQ(s.seen[0].substr(0, 4), "Tick");
  EXPECT_EQ(s.seen[1], "Tock");
  EXPECT_EQ(s.seen[2].substr(0, 4), "Tick");
}

TEST_F(Timing, DelayedCallsWaitAtTimeScaleZeroAndSurviveDeactivation) {
  Stepper& s = make();
  s.invoke("Tick", 0.5f);
  world.set_time_scale(0);
  // Two seconds is well past the 0.5 delay, so a call that ignored the time scale would have fired
  // here.
  world.run_seconds(2);
  EXPECT_TRUE(s.seen.empty());
  s.object().set_active(false);
  world.set_time_scale(1);
  world.run_seconds(1);
  EXPECT_EQ(s.seen.size(), 1u) << "a deactivated object's delayed call still fires";
}

TEST_F(Timing, DestroyEndsDelayedCallsAndCancelRemovesByName) {
  Stepper& a = make("a");
  Stepper& b = make("b");
  a.invoke("Tick", 0.2f);
  b.invoke("Tick", 0.2f);
  b.invoke("Tock", 0.2f);
  // Cancelling by name must leave b's Tock alone, though it has the same due time as the cancelled
  // Tick.
  b.cancel_invoke("Tick");
  EXPECT_TRUE(b.is_invoking("Tock"));
  EXPECT_FALSE(b.is_invoking("Tick"));
  auto* seen_b = &b.seen;
  world.destroy(a.object());
  world.run_seconds(0.5);
  EXPECT_EQ(*seen_b, (std::vector<std::string>{"Tock"}));
  EXPECT_EQ(world.root_count(), 1u);
}

// Many components destroyed with calls and sequences pending, beside a few that stay: the
// survivors' calls and sequences run, the destroyed ones' never do, and nothing of theirs is left
// counted as pending.
TEST_F(Timing, DestroyingManyTimedComponentsLeavesTheOthersCallsAndSequencesRunning) {
  std::vector<Stepper*> gone;
  std::vector<Stepper*> kept;
  // Every fiftieth index is kept, that is 0, 50, 100, 150, 200 and 250: 6 survivors scattered
  // among 294 components to destroy.
  for (int i = 0; i < 300; ++i) {
    Stepper& s = make(i % 50 == 0 ? "kept" : "gone");
    s.invoke("Tick", 0.5f);
    s.invoke("Tock", 0.2f);
    s.start_sequence("count", s.Counting(2, 0.3));
    (i % 50 == 0 ? kept : gone).push_back(&s);
  }
  world.step();
  for (Stepper* s : gone) world.destroy(s->object());
  world.step();
  // Counted before the earliest call is due at 0.2, so each survivor still has both calls and its
  // one sequence: 12 calls and 6 sequences. The pointers in `gone` must not be followed from here
  // on.
  EXPECT_EQ(world.delayed_calls().size(), 2 * kept.size());
  EXPECT_EQ(world.sequences().size(), kept.size());
  kept[0]->cancel_invoke("Tick");
  EXPECT_FALSE(kept[0]->is_invoking("Tick"));
  EXPECT_TRUE(kept[0]->is_invoking("Tock"));
  world.run_seconds(1);
  for (Stepper* s : kept) {
    EXPECT_EQ(std::count(s->seen.begin(), s->seen.end(), "Tock"), 1);
    EXPECT_EQ(std::count(s->seen.begin(), s->seen.end(), "done"), 1);
  }
  // The four entries are step0, step1, done and Tock.
  EXPECT_EQ(kept[0]->seen.size(), 4u) << "its cancelled Tick never fired";
  EXPECT_EQ(world.delayed_calls().size(), 0u);
  EXPECT_EQ(world.sequences().size(), 0u);
  // A component whose calls were all cancelled schedules again as before.
  kept[1]->cancel_all_invokes();
  kept[1]->invoke("Tock", 0.1f);
  world.run_seconds(0.3);
  // One Tock is from the first round and one from the call just scheduled.
  EXPECT_EQ(std::count(kept[1]->seen.begin(), kept[1]->seen.end(), "Tock"), 2);
}

TEST_F(Timing, ACallThatDestroysAnotherObjectStopsThatObjectsCallInTheSameFrame) {
  Stepper& a = make("a");
  Stepper& b = make("b");
  // Both calls are due together and a's was scheduled first, so b is destroyed while its own call
  // is already due. Afterwards only a can be inspected, since b no longer exists.
  a.on_tick = [&](Stepper&) { world.destroy(b.object()); };
  a.invoke("Tick", 0.1f);
  b.invoke("Tock", 0.1f);
  world.run_seconds(0.3);
  EXPECT_EQ(a.seen.size(), 1u);
}

TEST_F(Timing, SequencesRunTheirFirstStepAtOnceAndWaitGameTime) {
  Stepper& s = make();
  s.start_sequence("count", s.Counting(3, 0.5));
  // No frame has run yet: start_sequence itself runs the body up to its first co_await.
  EXPECT_EQ(s.seen, (std::vector<std::string>{"step0"}));
  world.set_time_scale(0);
  world.run_seconds(3);
  EXPECT_EQ(s.seen.size(), 1u) << "game time is frozen";
  world.set_time_scale(1);
  world.run_seconds(2);
  EXPECT_EQ(s.seen, (std::vector<std::string>{"step0", "step1", "step2", "done"}));
}

TEST_F(Timing, StopByNameStopsAllOfThatName) {
  Stepper& s = make();
  s.start_sequence("count", s.Counting(5, 0.1));
  s.start_sequence("count", s.Counting(5, 0.1));
  s.start_sequence("other", s.Counting(1, 0.1));
  EXPECT_EQ(s.running_sequences("count"), 2);
  s.stop_sequence("count");
  world.run_seconds(1);
  EXPECT_EQ(s.running_sequences("count"), 0);
  // Five waits of 0.1 fit in the second that was run, so surviving "count" sequences would have
  // raised this to 3.
  EXPECT_EQ(std::count(s.seen.begin(), s.seen.end(), "done"), 1) << "only 'other' finished";
}

TEST_F(Timing, SequenceThatStopsItselfRestartsItsNameOrDeactivatesItsObject) {
  Stepper& a = make("a");
  a.start_sequence("self", a.StopsItself());
  world.run_frames(3);
  EXPECT_EQ(a.seen, (std::vector<std::string>{"a", "b"}));

  Stepper& b = make("b");
  b.start_sequence("again", b.Restarts(0));
  world.run_frames(10);
  // A new generation records its first entry inside start_sequence, so gen1 appears when gen0
  // resumes. On the following frame the older sequence resumes first, giving tail0 before gen2,
  // and likewise tail1 comes before tail2.
  EXPECT_EQ(b.seen, (std::vector<std::string>{"gen0", "gen1", "tail0", "gen2", "tail1", "tail2"}));

  Stepper& c = make("c");
  c.start_sequence("off", c.DeactivatesOwnObject());
  world.run_frames(3);
  EXPECT_EQ(c.seen, (std::vector<std::string>{"before", "after"}));
  EXPECT_EQ(world.sequences().size(), 0u) << "dead frames are freed once suspended";
}

TEST_F(Timing, DeactivationEndsSequencesButNotDelayedCalls) {
  Stepper& s = make();
  s.start_sequence("count", s.Counting(10, 0.1));
  s.invoke("Tock", 0.3f);
  world.run_frames(2);
  s.object().set_active(false);
  // Reactivating at once shows that the sequence is ended for good, not paused until the object is
  // active again.
  s.object().set_active(true);
  world.run_seconds(1);
  EXPECT_EQ(std::count(s.seen.begin(), s.seen.end(), "done"), 0);
  EXPECT_EQ(std::count(s.seen.begin(), s.seen.end(), "Tock"), 1);
}

// A finished sequence between running ones leaves a gap until the runner closes up; handles to
// the others read as running all the while.
TEST_F(Timing, HandlesReadRunningBesideASequenceThatHasEnded) {
  Stepper& s = make();
  SequenceHandle x = s.start_sequence("x", s.Counting(5, 0.1));
  SequenceHandle b = s.start_sequence("b", s.Counting(5, 0.1));
  SequenceHandle n = s.start_sequence("n", s.Inner());
  SequenceHandle y = s.start_sequence("y", s.Counting(5, 0.1));
  // Three frames are enough for Inner, which waits for a single frame, but far too few for the
  // five 0.1 second waits of its neighbours.
  world.run_frames(3);
  EXPECT_FALSE(n.running());
  for (SequenceHandle* h : {&x, &b, &y}) EXPECT_TRUE(h->running());
  s.stop_sequence("b");
  world.run_frames(1);
  EXPECT_FALSE(b.running());
  EXPECT_TRUE(x.running());
  EXPECT_TRUE(y.running());
}

TEST_F(Timing, AwaitingAnotherSequenceRunsItAsASubStep) {
  Stepper& s = make();
  s.start_sequence("outer", s.Outer());
  world.run_frames(3);
  EXPECT_EQ(s.seen, (std::vector<std::string>{"outer", "inner", "inner-done", "outer-done"}));
}

TEST_F(Timing, ErrorInsideASequenceIsLoggedOnceWithThePathAndTheGameGoesOn) {
  log::LogCapture cap;
  Stepper& s = make("holder");
  s.start_sequence("bad", s.Throws());
  s.invoke("Tock", 0.2f);
  world.run_seconds(0.5);
  EXPECT_EQ(cap.count("scene error in holder (Stepper)"), 1) << cap.joined();
  // The failed sequence does not take its component down with it: the call pending on the same
  // Stepper still fires.
  EXPECT_EQ(s.seen, (std::vector<std::string>{"Tock"}));
}

// Counts the fixed steps of each frame.
class FixedCounter : public Component {
  NR_COMPONENT(FixedCounter, Component)
 public:
  int steps = 0;
  void fixed_update() override { ++steps; }
  static void reflect(TypeBuilder<FixedCounter>&) {}
};
NR_REGISTER_COMPONENT(FixedCounter)

// The time scale is bounded where it is set, and a frame runs a bounded number of fixed steps
// whatever the scale: a large scale can no longer hang the frame loop.
TEST_F(Timing, TheTimeScaleIsBoundedAndSoAreAFramesFixedSteps) {
  log::LogCapture cap;
  struct Case {
    float scale;
    bool taken;
  };
  for (const Case& c : {Case{0, true}, Case{1, true}, Case{World::kMaxTimeScale, true}, Case{100.5f, false},
                        Case{1e6f, false}, Case{3e38f, false}, Case{-1, false}, Case{INFINITY, false}, Case{NAN, false}}) {
    // Resetting to 1 before each case makes a refused value visible, because the scale must then
    // still read 1. Both ends of the range, 0 and kMaxTimeScale, are accepted.
    world.set_time_scale(1);
    EXPECT_EQ(world.set_time_scale(c.scale), c.taken) << c.scale;
    EXPECT_EQ(world.time().time_scale, c.taken ? c.scale : 1.0f) << c.scale;
  }
  EXPECT_TRUE(cap.contains("time scale 1000000 ignored: it must be a number from 0 to 100")) << cap.joined();

  FixedCounter& f = world.create_object("physics").add_component<FixedCounter>();
  world.set_time_scale(World::kMaxTimeScale);
  int most = 0;
  for (int frame = 0; frame < 60; ++frame) {
    const int before = f.steps;
    world.step();
    most = std::max(most, f.steps - before);
  }
  // Equality checks both sides: some frame reaches the limit and none goes past it.
  EXPECT_EQ(most, World::kMaxFixedStepsPerFrame) << "the step budget is spent, never exceeded";
  // Back at 1, the carried time runs out within a frame's budget: no lasting catch-up.
  world.set_time_scale(1);
  // Two frames use up the time carried over from the large scale, so the frame measured next
  // should need at most one fixed step.
  world.step();
  world.step();
  const int before = f.steps;
  world.step();
  EXPECT_LE(f.steps - before, 1);
}

}  // namespace
}  // namespace nr::test
