// Cameras: which one is main, drawing order, and the checks of their clip planes.
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "render_fixture.h"

namespace nr::test {
namespace {

TEST(Camera, MainCameraIsTheFirstEnabledCameraOnAnActiveObjectTaggedMainCamera) {
  struct Row {
    const char* what;
    // a_active switches A's parent, Rig, and not A itself, so the row also shows that an inactive
    // ancestor rules a camera out.
    bool a_tagged, a_enabled, a_active, b_tagged, b_enabled;
    const char* main;  // "A", "B" or "" for none
  };
  const Row rows[] = {
      {"both tagged and enabled: the first", true, true, true, true, true, "A"},
      {"a disabled camera is passed over", true, false, true, true, true, "B"},
      {"a camera under an inactive object too", true, true, false, true, true, "B"},
      {"an untagged camera is never main", false, true, true, false, true, ""},
      {"only B tagged", false, true, true, true, true, "B"},
      {"no enabled tagged camera", true, false, true, false, true, ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    auto world = make_world();
    GameObject& rig = world->create_object("Rig");
    GameObject& a = world->create_object("A", &rig);
    GameObject& b = world->create_object("B");
    if (r.a_tagged) a.set_tag("MainCamera");
    if (r.b_tagged) b.set_tag("MainCamera");
    // A's camera is added before B's, which makes A the first when both qualify.
    auto& ca = a.add_component<Camera>();
    auto& cb = b.add_component<Camera>();
    ca.set_enabled(r.a_enabled);
    cb.set_enabled(r.b_enabled);
    rig.set_active(r.a_active);
    // An empty name stands for no main camera and becomes a null pointer.
    Camera* expected = std::string(r.main) == "A" ? &ca : std::string(r.main) == "B" ? &cb : nullptr;
    EXPECT_EQ(Camera::main(*world), expected);
  }
}

TEST(Camera, MainFollowsCamerasThatComeAndGoAndOtherWorldsDoNotCount) {
  auto world = make_world();
  auto other = make_world();
  GameObject& elsewhere = other->create_object("Elsewhere");
  elsewhere.set_tag("MainCamera");
  elsewhere.add_component<Camera>();
  // The only tagged camera so far belongs to the other world, so this one must answer null.
  EXPECT_EQ(Camera::main(*world), nullptr);

  GameObject& vehicle = world->create_object("VehicleCamera");
  vehicle.set_tag("MainCamera");
  auto& cv = vehicle.add_component<Camera>();
  GameObject& fps = world->create_object("FpsCamera");
  fps.set_tag("MainCamera");
  auto& cf = fps.add_component<Camera>();
  // Both cameras qualify; the one created earlier wins.
  EXPECT_EQ(Camera::main(*world), &cv);
  EXPECT_TRUE(cv.is_main());
  EXPECT_FALSE(cf.is_main());
  vehicle.set_active(false);  // the player leaves the vehicle
  EXPECT_EQ(Camera::main(*world), &cf);
  // The camera stops being main as soon as destroy() is called, before the world has stepped. The
  // references fps and cf are not used from here on.
  world->destroy(fps);
  EXPECT_EQ(Camera::main(*world), nullptr) << "a camera being destroyed is not main";
  world->step();
  vehicle.set_active(true);
  // Main is looked up by the current state, so the vehicle's camera takes over again once its
  // object is active.
  EXPECT_EQ(Camera::main(*world), &cv);
  EXPECT_EQ(Camera::main(*other), elsewhere.get_component<Camera>());
}

TEST(Camera, EnabledCamerasComeInDepthOrderAndBadClipPlanesAreClamped) {
  auto world = make_world();
  log::LogCapture logs;
  // The scene lists Hud, Main and Enemy, while their depths call for the reverse. Main sets no
  // depth and has to fall between -1 and 2. Its near plane of 0, far plane of -5 and field of view
  // of 0 are all out of range.
  load_scene(*world, R"({"objects":[
    {"name":"Hud","components":[{"type":"Camera","fields":{"depth":2}}]},
    {"name":"Main","tag":"MainCamera","components":[{"type":"Camera","fields":{"near_clip":0,"far_clip":-5,"field_of_view":0}}]},
    {"name":"Enemy","components":[{"type":"Camera","fields":{"depth":-1,"field_of_view":40}}]}]})");
  std::vector<Camera*> cams;
  Camera::enabled_cameras(*world, cams);
  // Has to be an ASSERT, since the lines below index three entries.
  ASSERT_EQ(cams.size(), 3u);
  EXPECT_EQ(cams[0]->object().name(), "Enemy");
  EXPECT_EQ(cams[1]->object().name(), "Main");
  EXPECT_EQ(cams[2]->object().name(), "Hud");
  Camera& main = *Camera::main(*world);
  // Only the limits are checked, not the exact replacement values: near above 0, far beyond near,
  // and a field of view of at least 1. The correction must also be logged with the object's name.
  EXPECT_GT(main.near_clip, 0);
  EXPECT_GT(main.far_clip, main.near_clip);
  EXPECT_GE(main.field_of_view, 1);
  EXPECT_TRUE(logs.contains("Main: Camera near_clip must be above 0"));
}

}  // namespace
}  // namespace nr::test
