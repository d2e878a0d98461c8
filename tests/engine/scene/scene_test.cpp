// Scenes by name and number, the switch at the end of the frame, survivors, asynchronous loads,
// and template copies with their references remapped.
#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/template_library.h"
#include "tests/support/recorder.h"

namespace nr::test {
namespace {

// Fixture for scene switches. Its world reads scenes from the test data folder, and what recorders
// report is gathered in calls(), which the tests share and each one starts by emptying.
class Scenes : public ::testing::Test {
 protected:
  void SetUp() override { calls().clear(); }
  World world{WorldOptions{.data_dir = NR_TEST_DATA_DIR}};
};

TEST_F(Scenes, SwitchHappensAtTheEndOfTheFrameAndSurvivorsKeepLiving) {
  ASSERT_TRUE(world.scenes().load_now("First"));
  GameObject* keeper = world.find("Keeper");
  ASSERT_TRUE(keeper);
  world.dont_destroy_on_load(*keeper);
  // A Ref is used instead of a raw pointer because the object goes away with its scene, and the
  // handle can then still be asked whether its target lives.
  Ref<GameObject> local(world.find("Local"));
  world.step();
  world.scenes().load(1);  // by build number
  EXPECT_TRUE(local) << "nothing changes before the end of the frame";
  world.step();
  EXPECT_FALSE(local);
  EXPECT_EQ(world.scenes().active_name(), "Second");
  EXPECT_TRUE(world.find("Keeper")) << "a survivor";
  EXPECT_TRUE(world.find("Holder"));
  EXPECT_EQ(world.time().time_since_level_load, 0.0);
}

TEST_F(Scenes, UnknownNamesAndBrokenFilesAreLoggedAndTheRunningSceneStays) {
  ASSERT_TRUE(world.scenes().load_now("First"));
  log::LogCapture cap;
  world.scenes().load("Nowhere");
  // Both bad requests come before a single step, and the log must hold a message for each.
  world.scenes().load(42);
  world.step();
  // Here the name is known but the content fails to load, so the running scene may only be given
  // up once the new one has been read without problems.
  world.scenes().load("Broken");
  world.step();
  EXPECT_EQ(world.scenes().active_name(), "First");
  EXPECT_TRUE(world.find("Local"));
  EXPECT_TRUE(cap.contains("'Nowhere' couldn't be loaded")) << cap.joined();
  EXPECT_TRUE(cap.contains("build index 42")) << cap.joined();
  EXPECT_TRUE(cap.contains("unknown component type \"NoSuchType\"")) << cap.joined();
}

TEST_F(Scenes, AsyncLoadReportsProgressStrictlyBetweenHalfAndOneUntilDone) {
  ASSERT_TRUE(world.scenes().load_now("First"));
  auto op = world.scenes().load_async("Second");
  std::vector<float> seen;
  int frames = 0;
  // The limit of 20 frames ends the loop if the load never completes; the assertion after it then
  // reports the failure.
  while (!op->is_done() && frames < 20) {
    // Progress is read before the step, so the final 1.0 never enters the list and every sample
    // can be held strictly below one.
    seen.push_back(op->progress());
    EXPECT_TRUE(world.find("Local")) << "the old scene runs while the new one loads";
    world.step();
    ++frames;
  }
  ASSERT_TRUE(op->is_done());
  EXPECT_FALSE(op->failed());
  EXPECT_GE(frames, 3) << "spans several frames";
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_GT(seen[i], 0.5f);
    EXPECT_LT(seen[i], 1.0f);
    if (i) {
      EXPECT_GE(seen[i], seen[i - 1]);
    }
  }
  EXPECT_EQ(op->progress(), 1.0f);
  EXPECT_TRUE(world.find("Holder"));
  EXPECT_FALSE(world.find("Local"));
}

TEST_F(Scenes, ReferencesResolveByPathIncludingInactiveObjects) {
  ASSERT_TRUE(world.scenes().load_now("Second"));
  GameObject* holder = world.find("Holder");
  ASSERT_TRUE(holder);
  auto* r = holder->get_component<Recorder>();
  GameObject* child = holder->find_child("Child");
  EXPECT_EQ(r->other.get(), child);
  ASSERT_EQ(r->friends.size(), 2u);
  // The target here is a component on the child, not the child object itself.
  EXPECT_EQ(r->friends[0].get(), child->get_component<Recorder>());
  EXPECT_EQ(holder->transform().position(), (Vec3{1, 2, 3}));
  EXPECT_FALSE(child->active_in_hierarchy());
  EXPECT_EQ(std::count(calls().begin(), calls().end(), "child.awake"), 0) << "inactive objects are not created yet";
}

TEST_F(Scenes, TemplateCopiesRemapInternalReferencesAndCanBeConfiguredWhileInactive) {
  ASSERT_TRUE(world.scenes().load_now("Second"));
  GameObject* placed = world.find("Copy");
  ASSERT_TRUE(placed) << "a template placed by scene data";
  EXPECT_EQ(placed->get_component<Recorder>()->other.get(), placed->find_child("Lid"));

  // Starting inactive holds back awake, which leaves time to set fields. The label set below is
  // therefore already in place when set_active(true) runs awake, giving "configured.awake".
  GameObject* copy = world.instantiate("Crate", {.active = false});
  ASSERT_TRUE(copy);
  auto* crate = copy->get_component<Recorder>();
  GameObject* lid = copy->find_child("Lid");
  EXPECT_EQ(crate->other.get(), lid) << "points into the copy, not the template";
  EXPECT_EQ(lid->get_component<Recorder>()->other.get(), copy);
  EXPECT_EQ(crate->friends[0].get(), lid->get_component<Recorder>());
  calls().clear();
  crate->label = "configured";
  EXPECT_TRUE(calls().empty()) << "an inactive copy runs nothing";
  copy->set_active(true);
  EXPECT_EQ(calls().front(), "configured.awake");
}

}  // namespace
}  // namespace nr::test
