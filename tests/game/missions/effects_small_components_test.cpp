// The small mechanical components of staged scenes: a light's blink, a light coming on, effects
// that remove themselves, spinning and drifting props.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/log/log.h"
#include "engine/render/light.h"
#include "engine/scene/scene_loader.h"
#include "game/missions/activate_deactivate_flash.h"

namespace nr::game {
namespace {

// Each load() builds a new World and destroys the one before, so a test may load several scenes
// but must not keep pointers from an earlier one.
class Props : public ::testing::Test {
 protected:
  void load(const std::string& objects) {
    log::set_stderr(false);
    world = std::make_unique<World>();
    auto r = SceneLoader(*world).load_text(R"({"objects": [)" + objects + "]}", "props.json");
    // A failed ASSERT_TRUE leaves only this helper: the test goes on, with a world that holds none
    // of the objects.
    ASSERT_TRUE(r.ok()) << r.problems[0].to_string();
    world->adopt(std::move(r.roots));
  }
  GameObject* find(const std::string& path) const { return world->find_path(path, true); }
  std::unique_ptr<World> world;
};

TEST_F(Props, AFlashBlinksOffOnceForThreeSeconds) {
  load(R"({"name": "Scene", "components": [{"type": "ActivateDeactivateFlash", "fields": {"flashlight": "Torch"}}]},
          {"name": "Torch"})");
  // The times add up to 0.05, 0.15, 3.05 and 3.15 s, which puts the switch-off near 0.1 s and the
  // return near 3.1 s.
  world->run_seconds(0.05);
  EXPECT_TRUE(find("Torch")->active_self());
  world->run_seconds(0.1);
  EXPECT_FALSE(find("Torch")->active_self());
  world->run_seconds(2.9);
  EXPECT_FALSE(find("Torch")->active_self());
  world->run_seconds(0.1);
  EXPECT_TRUE(find("Torch")->active_self());

  // Shown again later: no second blink.
  find("Scene")->set_active(false);
  find("Scene")->set_active(true);
  world->run_seconds(0.5);
  EXPECT_TRUE(find("Torch")->active_self());
  // True after the blink has been used up, so the flag cannot be read as a blink still to come.
  EXPECT_TRUE(find("Scene")->get_component<ActivateDeactivateFlash>()->isFirstTime);
}

TEST_F(Props, ALightComesOnTwoSecondsAfterItsObjectIsShown) {
  load(R"({"name": "Lamp", "components": [{"type": "Light", "enabled": false}, {"type": "TurnOnAgain"}]},
          {"name": "NoLamp", "components": [{"type": "TurnOnAgain"}]})");
  Light* light = find("Lamp")->get_component<Light>();
  // Capturing starts before the clock does, since the message about NoLamp comes while the world
  // runs.
  log::LogCapture cap;
  world->run_seconds(1.9);
  EXPECT_FALSE(light->enabled());
  world->run_seconds(0.2);
  EXPECT_TRUE(light->enabled());
  EXPECT_TRUE(cap.contains("NoLamp has no Light")) << "reported, and the scene goes on";
}

TEST_F(Props, AnEffectGoesAfterTwoSecondsOrAtOnceOnZXOrC) {
  struct Case {
    const char* key;
    bool gone_at_once;
  } cases[] = {{"Z", true}, {"X", true}, {"C", true}, {"A", false}, {nullptr, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key ? c.key : "no key");
    load(R"({"name": "Spark", "components": [{"type": "DestroyEffect"}]})");
    // The world was replaced by load(), so each case needs its own Input; the world owns it and
    // the pointer is good for this pass only.
    auto* input = static_cast<Input*>(&world->add_service(std::make_unique<Input>()));
    world->step();
    if (c.key) input->press_key(c.key);
    // Two steps leave room for the press to be read and the object to be removed, and stay well
    // short of the 2 s that end it in any case.
    world->step();
    world->step();
    EXPECT_EQ(find("Spark") == nullptr, c.gone_at_once);
    world->run_seconds(2.0);
    EXPECT_EQ(find("Spark"), nullptr);
  }
}

TEST_F(Props, DestroyMeGoesAfterItsTime) {
  load(R"({"name": "Overlay", "components": [{"type": "DestroyMe", "fields": {"Time": 4}}]})");
  world->run_seconds(3.9);
  EXPECT_NE(find("Overlay"), nullptr);
  world->run_seconds(0.2);
  EXPECT_EQ(find("Overlay"), nullptr);
  EXPECT_EQ(world->error_count(), 0u);
}

TEST_F(Props, RingsSpinAndPropsDriftInGameTime) {
  // Outer is tilted so that its own z axis differs from its parent's, and HalfFan leaves two rings
  // unset to show that outer turns without them.
  load(R"({"name": "Fan", "components": [{"type": "PlayRotation", "fields": {"outer": "Fan/Outer", "middle": "Fan/Middle", "inner": "Fan/Inner"}}],
           "children": [{"name": "Outer", "rotation": [90, 0, 0]}, {"name": "Middle"}, {"name": "Inner"}]},
          {"name": "HalfFan", "components": [{"type": "PlayRotation", "fields": {"outer": "HalfFan/Outer"}}],
           "children": [{"name": "Outer"}]},
          {"name": "Truck", "rotation": [0, 90, 0], "components": [{"type": "MoveForward", "fields": {"moveSpeed": 2}}]})");
  world->run_seconds(1.0);
  auto turned = [&](const char* path, Quat start) {
    // The angle has no sign, so this shows how far a ring turned and not which way; the
    // comparisons with a full rotation below settle the direction for the outer and middle rings.
    return angle_between(start, find(path)->transform().local_rotation());
  };
  EXPECT_NEAR(turned("Fan/Outer", Quat::euler(90, 0, 0)), 50, 1.5);
  EXPECT_NEAR(turned("Fan/Middle", Quat{}), 90, 1.5);
  EXPECT_NEAR(turned("Fan/Inner", Quat{}), 90, 1.5);
  // About the ring's own z axis, whatever way the ring is tilted.
  EXPECT_LT(angle_between(find("Fan/Outer")->transform().local_rotation(), Quat::euler(90, 0, 0) * Quat::euler(0, 0, 50)), 1.5f);
  EXPECT_LT(angle_between(find("Fan/Middle")->transform().local_rotation(), Quat::euler(0, 0, -90)), 1.5f);
  EXPECT_NEAR(turned("HalfFan/Outer", Quat{}), 50, 1.5);
  // Turned 90 degrees about y, the truck's forward +z points along +x, so 1 s at speed 2 takes it
  // to x = 2 with z unchanged.
  const Vec3 truck = find("Truck")->transform().position();
  EXPECT_NEAR(truck.x, 2, 0.05);
  EXPECT_NEAR(truck.z, 0, 1e-3);

  world->set_time_scale(0);
  world->run_seconds(1.0);
  EXPECT_NEAR(find("Truck")->transform().position().x, truck.x, 1e-6);
  EXPECT_EQ(world->error_count(), 0u);
}

TEST_F(Props, ASoldierShownInAStagedSceneGetsHisRigidBodyBack) {
  load(R"({"name": "Soldier", "active": false, "components": [
            {"type": "Rigidbody", "fields": {"is_kinematic": true}}, {"type": "CapsuleCollider"},
            {"type": "FirstPersonBody"}, {"type": "FPSRigidBodyWalker"}, {"type": "RigidBodyEnable"}]},
          {"name": "Statue", "active": false, "components": [{"type": "Rigidbody", "fields": {"is_kinematic": true}},
            {"type": "RigidBodyEnable"}]})");
  find("Soldier")->set_active(true);
  // No step runs in between, so the body is already released by the time set_active returns.
  EXPECT_FALSE(find("Soldier")->get_component<Rigidbody>()->is_kinematic());
  EXPECT_EQ(world->error_count(), 0u);

  // Capturing starts after the soldier is shown, so the message can only come from the statue,
  // which has RigidBodyEnable but neither FirstPersonBody nor FPSRigidBodyWalker.
  log::LogCapture cap;
  find("Statue")->set_active(true);
  EXPECT_TRUE(cap.contains("no movement controller"));
  EXPECT_TRUE(find("Statue")->get_component<Rigidbody>()->is_kinematic());
}

}  // namespace
}  // namespace nr::game
