// Point and spot lights: which of them the window lights a frame with, which reach each shape,
// and what they do to the pixels of the road below them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "device_fixture.h"
#include "engine/core/world.h"
#include "engine/device/device_runner.h"
#include "engine/device/scene_collector.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_settings.h"

namespace nr::test {
namespace {

class LightsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    use_headless_drivers();
    log::set_stderr(false);
    // Looking down the road (+z) from behind and above, as a chase camera does.
    GameObject& cam = world.create_object("Camera");
    cam.set_tag("MainCamera");
    cam.transform().set_position({0, 6, -14});
    cam.transform().set_euler_angles({20, 0, 0});
    auto& c = cam.add_component<Camera>();
    c.background = {0.02f, 0.03f, 0.08f, 1};
    c.far_clip = 300;
    GameObject& moon = world.create_object("Moon");
    moon.transform().set_euler_angles({50, 30, 0});
    auto& m = moon.add_component<Light>();
    m.light_type = LightType::directional;
    m.color = {0.55f, 0.62f, 0.8f, 1};
    m.intensity = 0.4f;
  }
  void TearDown() override {
    runner.reset();
    log::set_stderr(true);
  }

  PrimitiveMesh& shape(const char* name, Vec3 at, Vec3 size, PrimitiveShape kind = PrimitiveShape::box) {
    GameObject& o = world.create_object(name);
    o.transform().set_position(at);
    auto& mesh = o.add_component<PrimitiveMesh>();
    mesh.shape = kind;
    mesh.size = size;
    mesh.color = {0.35f, 0.36f, 0.38f, 1};
    return mesh;
  }
  Light& light(const char* name, Vec3 at, LightType type, float range, Vec3 euler = {}) {
    GameObject& o = world.create_object(name);
    o.transform().set_position(at);
    o.transform().set_euler_angles(euler);
    auto& l = o.add_component<Light>();
    l.light_type = type;
    l.color = {1, 0.7f, 0.3f, 1};
    l.intensity = 2;
    l.range = range;
    l.spot_angle = 40;
    return l;
  }
  // The positions of the lights that reach the shape drawn from `name`'s mesh.
  std::vector<Vec3> lights_of(const SceneDrawList& list, const char* name) {
    const Vec3 at = world.find(name)->transform().position();
    for (const auto* items : {&list.opaque, &list.transparent})
      for (const SceneItem& it : *items)
        if (distance(it.centre, at) < 1e-4f) {
          std::vector<Vec3> out;
          for (int i = 0; i < it.light_count; ++i) out.push_back(list.lights[size_t(it.light_set[i])].position);
          return out;
        }
    ADD_FAILURE() << name << " is not drawn";
    return {};
  }

  World world;
  std::unique_ptr<DeviceRunner> runner;
};

TEST_F(LightsTest, TheNearestLightsInViewAreTakenAndEachShapeGetsThoseThatReachIt) {
  shape("Road", {0, 0, 60}, {8, 0.04f, 160});
  shape("UnderNear", {0, 0.5f, 6}, {1, 1, 1});
  shape("FarFromAll", {-30, 0.5f, 60}, {1, 1, 1});
  shape("BehindTheSpot", {10, 0.5f, 30}, {1, 1, 1});
  shape("InTheSpot", {20, 0.5f, 38}, {1, 1, 1});
  light("Near", {0, 6, 5}, LightType::point, 10);
  light("Middle", {0, 6, 25}, LightType::point, 10);
  light("Far", {0, 6, 90}, LightType::point, 10);
  light("BehindTheCamera", {0, 6, -60}, LightType::point, 10);
  light("Off", {0, 1, 6}, LightType::point, 10).set_enabled(false);
  light("Dark", {0, 1, 6}, LightType::point, 10).intensity = 0;
  // Shines along +z and down a little: lights what lies ahead of it, not what is behind.
  light("Spot", {15, 4, 33}, LightType::spot, 14, {20, 0, 0});
  world.step();

  SceneCollector collector;
  SceneDrawList list;
  collector.set_pixel_light_count(3);
  collector.collect(world, 16.0f / 9, list);
  // Four reach the view (near, middle, spot, far); the three nearest the eye are lit with.
  ASSERT_EQ(list.lights.size(), 3u);
  EXPECT_EQ(list.lights_left_out, 1u) << "the far one; the one behind the camera, off or dark do not count";
  EXPECT_EQ(list.lights[0].position, (Vec3{0, 6, 5}));
  EXPECT_EQ(list.lights[1].position, (Vec3{0, 6, 25}));
  EXPECT_EQ(list.lights[2].position, (Vec3{15, 4, 33}));

  struct Case {
    const char* shape;
    std::vector<Vec3> lights;
  } cases[] = {
      {"UnderNear", {{0, 6, 5}}},
      {"FarFromAll", {}},
      {"BehindTheSpot", {}},
      {"InTheSpot", {{15, 4, 33}}},
      {"Road", {{0, 6, 5}, {0, 6, 25}, {15, 4, 33}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    EXPECT_EQ(lights_of(list, c.shape), c.lights);
  }

  // No pixel lights: the main light and ambient only, and every light counted as left out.
  collector.set_pixel_light_count(0);
  collector.collect(world, 16.0f / 9, list);
  EXPECT_TRUE(list.lights.empty());
  EXPECT_EQ(list.lights_left_out, 4u);
  EXPECT_TRUE(lights_of(list, "UnderNear").empty());
}

// A shape in the reach of more lights than a shape takes keeps those it lies deepest in.
TEST_F(LightsTest, AShapeTakesTheFourLightsItLiesDeepestIn) {
  shape("Crate", {0, 0.5f, 10}, {1, 1, 1});
  const float ranges[] = {4, 12, 8, 16, 6, 10};  // all centred 3 above the crate
  for (int i = 0; i < 6; ++i) light("Lamp", {float(i) * 0.01f, 3.5f, 10}, LightType::point, ranges[i]);
  world.step();
  SceneCollector collector;
  SceneDrawList list;
  collector.set_pixel_light_count(QualitySettings::kMaxPixelLights);
  collector.collect(world, 16.0f / 9, list);
  std::vector<float> taken;
  for (const SceneItem& it : list.opaque) {
    ASSERT_EQ(it.light_count, SceneItem::kMaxLights);
    for (int i = 0; i < it.light_count; ++i) taken.push_back(list.lights[size_t(it.light_set[i])].range);
  }
  std::sort(taken.begin(), taken.end());
  EXPECT_EQ(taken, (std::vector<float>{8, 10, 12, 16}));
}

TEST_F(LightsTest, TheScenesRenderSettingsGiveItsAmbient) {
  shape("Road", {0, 0, 30}, {8, 0.04f, 60});
  GameObject& night = world.create_object("Night");
  night.add_component<RenderSettings>().ambient = {0.1f, 0.12f, 0.2f, 1};
  world.step();
  SceneCollector collector;
  SceneDrawList list;
  collector.collect(world, 16.0f / 9, list);
  EXPECT_FLOAT_EQ(list.view.ambient.b, 0.2f);
  night.set_active(false);
  collector.collect(world, 16.0f / 9, list);
  EXPECT_FLOAT_EQ(list.view.ambient.b, collector.look().ambient.b) << "without them, the window's own";
}

// Drawn: the road under a lamp is brighter and warmer with the lamp than without; past its
// reach, and behind a spot, the road is as the moon alone leaves it.
TEST_F(LightsTest, ALampLightsTheRoadBelowItAndASpotOnlyItsCone) {
  shape("Ground", {0, 0, 40}, {80, 0, 160}, PrimitiveShape::plane);
  light("Lamp", {-5, 5, 12}, LightType::point, 9);
  light("Spot", {6, 3, 10}, LightType::spot, 20, {35, 0, 0});
  world.step();
  runner = std::make_unique<DeviceRunner>(world, quiet_window_options());
  std::string error;
  ASSERT_TRUE(runner->open(error)) << error;

  auto pixels_at = [&](int light_count, const std::vector<Vec3>& points) {
    QualitySettings::of(world).set_pixel_light_count(light_count);
    runner->frame();
    runner->capture_next_frame();
    runner->frame();
    const FrameCapture& f = runner->captured();
    const SceneDrawList& list = runner->scene_list();
    std::vector<std::array<int, 3>> out;
    for (Vec3 p : points) {
      const Vec3 ndc = (list.view.projection * list.view.view).transform_point(p);
      const int x = int((ndc.x * 0.5f + 0.5f) * float(f.width)), y = int((0.5f - ndc.y * 0.5f) * float(f.height));
      EXPECT_TRUE(x >= 0 && x < f.width && y >= 0 && y < f.height) << p.x << "," << p.z;
      const uint8_t* px = f.pixel(std::clamp(x, 0, f.width - 1), std::clamp(y, 0, f.height - 1));
      out.push_back({px[0], px[1], px[2]});
    }
    return out;
  };
  struct Case {
    const char* what;
    Vec3 point;
    bool lit;
  } cases[] = {
      {"under the lamp", {-5, 0, 12}, true},
      {"past the lamp's reach", {-18, 0, 12}, false},
      {"in the spot's cone", {6, 0, 14}, true},
      {"behind the spot", {6, 0, 4}, false},
  };
  std::vector<Vec3> points;
  for (const Case& c : cases) points.push_back(c.point);
  const auto with = pixels_at(8, points);
  const auto without = pixels_at(0, points);
  for (size_t i = 0; i < points.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    const auto &a = with[i], &b = without[i];
    if (cases[i].lit) {
      EXPECT_GT(a[0], b[0] + 25) << "brighter";
      EXPECT_GT(a[0] - b[0], a[2] - b[2]) << "in the lamp's warm colour";
    } else {
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(a[size_t(k)], b[size_t(k)], 2);
    }
  }
}

}  // namespace
}  // namespace nr::test
