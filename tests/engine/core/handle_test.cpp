// Checked handles: a destroyed target reads as empty, and dereferencing it is caught at the
// boundary of the running call, logged once with the object path, and the next frame runs.
#include <gtest/gtest.h>

#include <functional>

#include "engine/log/log.h"
#include "engine/random/random.h"
#include "tests/support/recorder.h"

namespace nr::test {
namespace {

TEST(Handles, ReadEmptyAfterDestroyAndSlotReuseDoesNotRevive) {
  World world;
  GameObject& a = world.create_object("a");
  Recorder& r = a.add_component<Recorder>();
  Ref<GameObject> obj(a);
  Ref<Recorder> comp(r);
  world.destroy(a);
  EXPECT_TRUE(obj) << "destroy is deferred to the end of the frame";
  world.step();
  EXPECT_FALSE(obj);
  EXPECT_FALSE(comp);
  EXPECT_TRUE(obj.was_set());
  GameObject& b = world.create_object("b");  // likely reuses a's slot
  EXPECT_FALSE(obj);
  EXPECT_NE(obj.get(), &b);
}

TEST(Handles, DereferenceOfAnEmptyHandleEndsThatCallOnlyAndIsLoggedOnce) {
  World world;
  calls().clear();
  log::LogCapture cap;
  GameObject& holder = world.create_object("holder");
  GameObject& target = world.create_object("target");
  Recorder& r = holder.add_component<Recorder>();
  r.label = "r";
  r.other = &target;
  r.hook = [](Recorder& self, const std::string& step) {
    if (step == "update") {
      self.other->set_active(true);  // throws once `other` is gone
      self.count++;
    }
  };
  world.step();
  EXPECT_EQ(r.count, 1);
  world.destroy(target);
  world.run_frames(3);
  EXPECT_EQ(r.count, 2) << "the target lives until the end of the frame that destroys it";
  EXPECT_EQ(cap.count("scene error in holder (Recorder) during update: other: empty reference to GameObject"), 1)
      << cap.joined();
  EXPECT_EQ(std::count(calls().begin(), calls().end(), "r.late"), 4) << "the frame went on";
}

// The report names the one field whose use failed, down to the entry of an array, and the
// component that holds it when that is another one.
TEST(Handles, TheReportNamesTheReferenceOrArrayThatFailed) {
  struct Case {
    const char* name;
    std::function<void(Recorder& self, Recorder& peer)> use;
    const char* line;
  };
  const Case cases[] = {
      {"an empty field", [](Recorder& self, Recorder&) { self.other->set_active(true); },
       "scene error in holder (Recorder) during update: other: empty reference to GameObject"},
      {"an empty entry", [](Recorder& self, Recorder&) { self.friends[1]->Ping(); },
       "scene error in holder (Recorder) during update: friends[1]: empty reference to Recorder"},
      {"an index past the end", [](Recorder& self, Recorder&) { at(self.friends, 3)->Ping(); },
       "scene error in holder (Recorder) during update: friends: index 3 out of range (size 2)"},
      {"another component's field", [](Recorder&, Recorder& peer) { peer.other->set_active(true); },
       "scene error in holder (Recorder) during update: peer (Recorder) other: empty reference to GameObject"},
      // A copy is no field: every empty reference of the component is listed instead.
      {"a copy", [](Recorder& self, Recorder&) { Ref<GameObject> copy = self.other; copy->set_active(true); },
       "scene error in holder (Recorder) during update: empty reference to GameObject; unset references: other"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    log::LogCapture cap;
    GameObject& holder = world.create_object("holder");
    Recorder& peer = world.create_object("peer").add_component<Recorder>();
    Recorder& r = holder.add_component<Recorder>();
    r.friends = {Ref<Recorder>(peer), Ref<Recorder>()};
    r.hook = [&](Recorder& self, const std::string& step) {
      if (step == "update") c.use(self, peer);
    };
    world.step();
    EXPECT_EQ(cap.count(c.line), 1) << cap.joined();
  }
}

TEST(Handles, IndexOutOfRangeAndDivisionByZeroAreSceneErrors) {
  std::vector<int> v{1, 2};
  EXPECT_THROW(at(v, 2), SceneError);
  EXPECT_THROW(at(v, -1), SceneError);
  EXPECT_EQ(at(v, 1), 2);
  EXPECT_THROW(checked_div(1, 0), SceneError);
  EXPECT_EQ(checked_div(7, 2), 3);
}

TEST(RandomRanges, FollowTheCommonEngine) {
  Random r(42);
  bool saw_low = false, saw_high = false;
  for (int i = 0; i < 20000; ++i) {
    int v = r.range(3, 6);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 6);
    float f = r.range(0.0f, 1.0f);
    ASSERT_GE(f, 0.0f);
    ASSERT_LE(f, 1.0f);
    saw_low |= v == 3;
    saw_high |= v == 5;
  }
  EXPECT_TRUE(saw_low && saw_high);
  EXPECT_EQ(r.range(4, 4), 4);
  Random a(7), b(7);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.next_u32(), b.next_u32()) << "a seed makes a run repeatable";
}

}  // namespace
}  // namespace nr::test
