// The lifecycle order on a small tree, as the engine's object header writes it down.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/recorder.h"

namespace nr::test {
namespace {

class Lifecycle : public ::testing::Test {
 protected:
  // The call log is not part of the World, so a new World alone would not empty it.
  void SetUp() override { calls().clear(); }
  // The label is set only after add_component returns. The tests that check awake entries
  // therefore build their objects inactive and activate them once the labels are in place.
  Recorder& add(GameObject& o, const std::string& label) {
    auto& r = o.add_component<Recorder>();
    r.label = label;
    return r;
  }
  // Records only the steps listed, in order.
  static std::vector<std::string> only(std::initializer_list<std::string> steps) {
    // Entries look like "a.update". A step must match the end of the entry and have a dot right
    // before it, so "date" would not match "update". The length check comes first, as the
    // subtractions would wrap on a shorter entry. The result keeps the order of the log, not that
    // of steps.
    std::vector<std::string> out;
    for (auto& c : calls())
      for (auto& s : steps)
        if (c.size() > s.size() && c.compare(c.size() - s.size(), s.size(), s) == 0 && c[c.size() - s.size() - 1] == '.')
          out.push_back(c);
    return out;
  }
  World world;
};

// b is created before a1, yet a1 comes first in the expected order: the tree decides, not the
// order of creation. The four starts all come before the first update.
TEST_F(Lifecycle, ActivationIsDepthFirstInChildOrderThenStartsBeforeFirstUpdate) {
  GameObject& root = world.create_object("root");
  root.set_active(false);
  GameObject& a = world.create_object("a", &root);
  GameObject& b = world.create_object("b", &root);
  GameObject& a1 = world.create_object("a1", &a);
  add(root, "root");
  add(a, "a");
  add(a1, "a1");
  add(b, "b");
  EXPECT_TRUE(calls().empty()) << "nothing runs under an inactive parent";
  root.set_active(true);
  EXPECT_EQ(calls(), (std::vector<std::string>{"root.awake", "root.enable", "a.awake", "a.enable", "a1.awake",
                                               "a1.enable", "b.awake", "b.enable"}));
  calls().clear();
  world.step();
  EXPECT_EQ(only({"start", "update"}),
            (std::vector<std::string>{"root.start", "a.start", "a1.start", "b.start", "root.update", "a.update",
                                      "a1.update", "b.update"}));
}

// The parent's state hides the child without changing the child's own flag, which is why the child
// comes back with the root. The second activation gives enable alone, with neither awake nor
// start.
TEST_F(Lifecycle, DeactivationRunsDisableDepthFirstAndReactivationDoesNotAwakeAgain) {
  GameObject& root = world.create_object("root");
  GameObject& child = world.create_object("child", &root);
  add(root, "root");
  add(child, "child");
  world.step();
  calls().clear();
  root.set_active(false);
  EXPECT_EQ(calls(), (std::vector<std::string>{"root.disable", "child.disable"}));
  EXPECT_FALSE(child.active_in_hierarchy());
  EXPECT_TRUE(child.active_self());
  calls().clear();
  world.step();
  EXPECT_TRUE(calls().empty()) << "inactive objects get no steps";
  root.set_active(true);
  world.step();
  EXPECT_EQ(only({"awake", "enable", "start"}), (std::vector<std::string>{"root.enable", "child.enable"}));
}

// The start pass has to pick up components added while it runs; a pass over a list fixed at its
// beginning would leave "late" waiting for the next frame.
TEST_F(Lifecycle, ActivationFromInsideAnActivationStepJoinsTheSamePass) {
  GameObject& root = world.create_object("root");
  GameObject& late = world.create_object("late");
  late.set_active(false);
  add(late, "late");
  Recorder& r = add(root, "root");
  r.hook = [&](Recorder&, const std::string& step) {
    if (step == "start") late.set_active(true);
  };
  world.step();
  // "late" was activated during the first-frame pass: it starts in that same pass.
  EXPECT_EQ(only({"start", "update"}),
            (std::vector<std::string>{"root.start", "late.start", "root.update", "late.update"}));
}

// By the time updates run, the start pass of the frame is over, so "late" gets neither start nor
// update until the next frame, and then its start comes before the first update.
TEST_F(Lifecycle, ComponentActivatedDuringUpdateStartsNextFrame) {
  GameObject& root = world.create_object("root");
  GameObject& late = world.create_object("late");
  late.set_active(false);
  add(late, "late");
  Recorder& r = add(root, "root");
  r.hook = [&](Recorder&, const std::string& step) {
    if (step == "update") late.set_active(true);
  };
  world.step();
  EXPECT_EQ(only({"start", "update"}), (std::vector<std::string>{"root.start", "root.update"}));
  calls().clear();
  world.step();
  EXPECT_EQ(only({"start", "update"}), (std::vector<std::string>{"late.start", "root.update", "late.update"}));
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndSafeDuringIteration) {
  GameObject& a = world.create_object("a");
  GameObject& b = world.create_object("b");
  GameObject& bc = world.create_object("bc", &b);
  Recorder& ra = add(a, "a");
  add(b, "b");
  add(bc, "bc");
  Ref<GameObject> b_ref(b);
  ra.hook = [&](Recorder&, const std::string& step) {
    // The hook runs again in the second step, when b is gone; the check on b_ref keeps it from
    // dereferencing an empty handle.
    if (step == "update" && b_ref) world.destroy(*b_ref);
  };
  world.step();
  // b is destroyed during a's update: it still exists for the rest of the frame's list but
  // receives no reactions; at the end of the frame it is disabled and destroyed.
  EXPECT_FALSE(b_ref) << "destroyed at the end of the frame";
  auto seen = only({"update", "disable", "destroy"});
  std::vector<std::string> expected{"a.update", "b.update", "bc.update", "b.disable", "bc.disable", "b.destroy", "bc.destroy"};
  EXPECT_EQ(seen, expected);
  calls().clear();
  world.step();
  EXPECT_EQ(only({"update"}), (std::vector<std::string>{"a.update"}));
}

// Destroying an object, one of its children and an unrelated root in one frame, in either order:
// every component is destroyed once, the survivors keep their places and order.
TEST_F(Lifecycle, ObjectsDestroyedTogetherWithTheirChildrenAreEachDestroyedOnce) {
  struct Case {
    const char* name;
    bool child_first;
  };
  for (const Case& c : {Case{"parent first", false}, Case{"child first", true}}) {
    SCOPED_TRACE(c.name);
    calls().clear();
    // Each order gets a world of its own, so root indices and names do not carry over from the
    // first case.
    World w;
    GameObject& keep0 = w.create_object("keep0");
    GameObject& a = w.create_object("a");
    GameObject& ac = w.create_object("ac", &a);
    GameObject& keep1 = w.create_object("keep1");
    GameObject& b = w.create_object("b");
    GameObject& kept_child = w.create_object("kept", &keep1);
    GameObject& gone_child = w.create_object("gone", &keep1);
    for (GameObject* o : {&keep0, &a, &ac, &keep1, &b, &kept_child, &gone_child}) add(*o, o->name());
    w.step();
    calls().clear();
    if (c.child_first) w.destroy(ac);
    w.destroy(a);
    if (!c.child_first) w.destroy(ac);
    w.destroy(gone_child);
    w.destroy(b);
    w.step();
    // The order of destruction may differ between the two cases, so the entries are sorted.
    // Destroying ac twice, by itself and through its parent, would show up as a second
    // "ac.destroy".
    auto destroyed = only({"destroy"});
    std::sort(destroyed.begin(), destroyed.end());
    EXPECT_EQ(destroyed, (std::vector<std::string>{"a.destroy", "ac.destroy", "b.destroy", "gone.destroy"}));
    // The roots were keep0, a, keep1, b. Removing the second and the fourth must close the gaps
    // without swapping the rest, so keep1 moves from index 2 to 1.
    ASSERT_EQ(w.root_count(), 2u);
    EXPECT_EQ(w.root(0), &keep0);
    EXPECT_EQ(w.root(1), &keep1);
    ASSERT_EQ(keep1.child_count(), 1u);
    EXPECT_EQ(keep1.child(0), &kept_child);
    EXPECT_EQ(w.find("gone"), nullptr);
  }
}

// A scene torn down the frame it was loaded, before its components started: none starts later.
TEST_F(Lifecycle, ComponentsDestroyedBeforeTheyStartNeverStart) {
  GameObject& a = world.create_object("a");
  add(a, "a");
  add(world.create_object("b"), "b");
  // Destruction waits for the end of the frame, so a still exists when the start pass runs and has
  // to be passed over there. b shows that the pass did run.
  world.destroy(a);
  world.step();
  EXPECT_EQ(only({"start"}), (std::vector<std::string>{"b.start"}));
}

// Awake follows the activation of the object even when the component is disabled; enable, start
// and update wait until the component is enabled too.
TEST_F(Lifecycle, DisabledComponentGetsNoStepsButStillAwakes) {
  GameObject& o = world.create_object("o");
  o.set_active(false);
  Recorder& r = add(o, "r");
  r.set_enabled(false);
  o.set_active(true);
  world.step();
  EXPECT_EQ(calls(), (std::vector<std::string>{"r.awake"}));
  calls().clear();
  r.set_enabled(true);
  world.step();
  EXPECT_EQ(only({"enable", "start", "update"}), (std::vector<std::string>{"r.enable", "r.start", "r.update"}));
}

TEST_F(Lifecycle, FixedStepsFollowGameTimeAndStopAtTimeScaleZero) {
  GameObject& o = world.create_object("o");
  add(o, "o");
  world.step();  // 1/60 s: no full fixed step yet
  calls().clear();
  world.run_frames(59);  // ~1 s in total
  // 60 frames make about one second of game time. The range leaves room for rounding in the summed
  // frame times, which can push the last fixed step into the next frame.
  int fixed = int(only({"fixed"}).size());
  EXPECT_GE(fixed, 48);
  EXPECT_LE(fixed, 50);
  calls().clear();
  // At scale 0 the frames still run but add no game time, so a remainder left from before must not
  // grow into another fixed step.
  world.set_time_scale(0);
  world.run_frames(30);
  EXPECT_TRUE(only({"fixed"}).empty());
  EXPECT_EQ(world.time().delta_time, 0.0f);
}

}  // namespace
}  // namespace nr::test
