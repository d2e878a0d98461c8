// A blast wrecks a vehicle: its body breaks loose, its fires start, the rest goes a second later.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/scene/scene_loader.h"
#include "game/player/crash_controller.h"

namespace nr::game {
namespace {

// Builds one car from JSON with a body, wheels and two inactive fires, sets off its crash and
// steps world time to check how far the wreck has got. Tests call load() first, since it creates
// the world and looks up the component that blast() acts on. The checks sit on both sides of each
// change: the body is still attached after 0.03 s, loose with the fires burning by 0.08 s, and the
// car is gone a second after that.
class Wreck : public ::testing::Test {
 protected:
  void load(const char* fields) {
    log::set_stderr(false);
    world = std::make_unique<World>();
    auto r = SceneLoader(*world).load_text(std::string(R"({"objects": [
      {"name": "Car", "layer": 10, "position": [5, 0, 2], "components": [{"type": "CrashController", "fields": )") +
                                               fields + R"(}],
       "children": [
        {"name": "Body", "position": [0, 1, 0]},
        {"name": "Wheels"},
        {"name": "Fire", "children": [{"name": "Flames", "active": false}, {"name": "Smoke", "active": false}]}]}]})",
                                           "wreck.json");
    ASSERT_TRUE(r.ok()) << r.problems[0].to_string();
    world->adopt(std::move(r.roots));
    world->step();
    crash = world->find("Car")->get_component<CrashController>();
  }
  // What an explosive object's blast does to a collider on layer 10 or 13 with a crash controller.
  void blast() { world->guarded(crash, "blast", [&] { crash->Crash(); }); }
  GameObject* find(const char* path) const { return world->find_path(path, true); }

  std::unique_ptr<World> world;
  CrashController* crash = nullptr;
};

TEST_F(Wreck, BreaksLooseThenTheRestGoes) {
  load(R"({"body": "Car/Body", "fire": "Car/Fire"})");
  blast();
  world->run_seconds(0.03);
  EXPECT_EQ(find("Car/Body")->parent(), find("Car"));
  EXPECT_FALSE(find("Car/Fire/Flames")->active_self());

  world->run_seconds(0.05);
  // The bare name is used because the path Car/Body stops leading to the body once it has no
  // parent.
  GameObject* body = world->find("Body");
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->parent(), nullptr) << "a top-level object where it stood";
  // The car at (5, 0, 2) plus the body's offset (0, 1, 0) gives (5, 1, 2), so detaching must keep
  // the world position.
  EXPECT_EQ(body->transform().position(), (Vec3{5, 1, 2}));
  EXPECT_TRUE(find("Car/Fire/Flames")->active_self());
  EXPECT_TRUE(find("Car/Fire/Smoke")->active_self());
  EXPECT_NE(world->find("Car"), nullptr);

  world->run_seconds(1.0);
  EXPECT_EQ(world->find_path("Car", true), nullptr);
  EXPECT_EQ(world->find("Body"), body) << "the wreck stays";
  EXPECT_EQ(world->error_count(), 0u);
}

TEST_F(Wreck, KeptObjectOrNoBody) {
  struct Case {
    const char* fields;
    bool removed;
    bool body_detached;
  } cases[] = {
      {R"({"body": "Car/Body", "fire": "Car/Fire", "shouldDestroyGameObject": false})", false, true},
      {R"({"fire": "Car/Fire"})", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    load(c.fields);
    blast();
    world->run_seconds(0.08);
    EXPECT_TRUE(find("Car/Fire/Flames") ? find("Car/Fire/Flames")->active_self() : false);
    world->run_seconds(1.5);
    EXPECT_EQ(world->find_path("Car", true) == nullptr, c.removed);
    EXPECT_EQ(world->find("Body") != nullptr, c.body_detached);
    if (!c.removed) {
      EXPECT_TRUE(find("Car/Fire/Flames")->active_self());
      EXPECT_TRUE(find("Car/Fire/Smoke")->active_self());
    }
    EXPECT_EQ(world->error_count(), 0u);
  }
}

TEST_F(Wreck, APausedGameHoldsTheCrashAndASecondBlastRepeatsIt) {
  load(R"({"body": "Car/Body", "fire": "Car/Fire"})");
  // With time scaled to 0 the two seconds below must not use up any of the crash's delays.
  world->set_time_scale(0);
  blast();
  world->run_seconds(2.0);
  EXPECT_EQ(find("Car/Body")->parent(), find("Car"));
  world->set_time_scale(1);
  world->run_seconds(0.5);
  // Half a second in, the first crash has freed the body and is waiting to remove the car, so two
  // sequences now overlap.
  blast();
  EXPECT_EQ(crash->running_sequences("Crash"), 2);
  world->run_seconds(1.5);
  EXPECT_EQ(world->find_path("Car", true), nullptr);
  // The first sequence removes the car while the second is still running, and that must not raise
  // an error.
  EXPECT_EQ(world->error_count(), 0u);
}

}  // namespace
}  // namespace nr::game
