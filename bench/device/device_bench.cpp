// Frames per second of the window for a GamePlay-sized scene, and the renderer's cost with
// 2,000 visible objects, each against two baselines: the headless World::step() of the same
// scene (what the frame costs without a window) and an empty window frame (clear and present).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/device/device_runner.h"
#include "engine/device/scene_collector.h"
#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/primitive_mesh.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace nr {
namespace {

// The mesh reads its extent from size, so the object's own scale is left alone. For upright shapes
// the callers pass half the height as y, which puts the base on the ground.
PrimitiveMesh& shape(World& w, const char* name, PrimitiveShape s, Vec3 at, Vec3 size, Color c) {
  GameObject& o = w.create_object(name);
  o.transform().set_position(at);
  auto& m = o.add_component<PrimitiveMesh>();
  m.shape = s;
  m.size = size;
  m.color = c;
  return m;
}

// The moon gets a rotation and no position, since only the direction of a directional light
// matters.
void camera_and_moon(World& w, Vec3 at, Vec3 euler) {
  GameObject& cam = w.create_object("Camera");
  cam.set_tag("MainCamera");
  cam.transform().set_position(at);
  cam.transform().set_euler_angles(euler);
  auto& c = cam.add_component<Camera>();
  c.background = {0.02f, 0.03f, 0.08f, 1};
  GameObject& moon = w.create_object("Moon");
  moon.transform().set_euler_angles({50, 30, 0});
  auto& l = moon.add_component<Light>();
  l.light_type = LightType::directional;
}

// Both anchors are set to one point, so the rectangle does not stretch with the canvas and its
// size is hi - lo. The timer, {20, -70} to {300, -20}, is 280 by 50 units. A null text makes an
// image panel instead.
void widget(World& w, GameObject& canvas, Vec2 anchor, Vec2 lo, Vec2 hi, const char* text, Color c) {
  GameObject& o = w.create_object("Widget", &canvas);
  auto& r = o.add_component<RectTransform>();
  r.set_anchor_min(anchor);
  r.set_anchor_max(anchor);
  r.set_offset_min(lo);
  r.set_offset_max(hi);
  if (text) {
    auto& t = o.add_component<Text>();
    t.set_text(text);
    t.set_font_size(28);
    t.set_color(c);
  } else {
    auto& i = o.add_component<Image>();
    i.set_sprite(Sprite("hud/panel"));
    i.set_color(c);
  }
}

// The GamePlay scene's size: a street with buildings, lit windows, parked cars, lamps, enemies,
// the destination marker, and a HUD (timer, cash, hint, buttons).
void gameplay_scene(World& w) {
  camera_and_moon(w, {0, 4, -12}, {12, 0, 0});
  shape(w, "Ground", PrimitiveShape::plane, {0, 0, 60}, {120, 0, 240}, {0.16f, 0.17f, 0.19f, 1});
  shape(w, "Road", PrimitiveShape::box, {0, 0.02f, 60}, {8, 0.04f, 240}, {0.3f, 0.31f, 0.33f, 1});
  // n counts the shapes made so far, here the ground and the road. Each of the 30 rows adds 8,
  // giving 242, and the enemies, the car and the marker bring it to 256. Keep it in step when
  // adding shapes, as the crate loop below fills up from it.
  int n = 2;
  for (int i = 0; i < 30; ++i) {
    const float z = float(i) * 8;
    for (float side : {-1.0f, 1.0f}) {
      // The heights cycle through 8, 14, 20, 11 and 17 every five rows, so the skyline varies
      // without a random source and each run draws the same street.
      const float h = 8 + float((i * 7) % 5) * 3;
      shape(w, "Building", PrimitiveShape::box, {side * 14, h / 2, z}, {12, h, 7}, {0.28f, 0.26f, 0.32f, 1});
      // The building's street face lies at 14 - 6 = 8 from the middle. The pane is 0.1 thick and
      // centred at 7.95, so it stands out from the wall, from 7.9 to 8, and is not hidden inside
      // it.
      shape(w, "Window", PrimitiveShape::box, {side * 7.95f, h * 0.6f, z}, {0.1f, 1.4f, 1.2f}, {1, 0.8f, 0.45f, 1});
      n += 2;
    }
    shape(w, "Pole", PrimitiveShape::cylinder, {-5, 3.5f, z}, {0.2f, 7, 0.2f}, {0.4f, 0.4f, 0.42f, 1});
    shape(w, "Bulb", PrimitiveShape::sphere, {-5, 7.2f, z}, {0.7f, 0.7f, 0.7f}, {1, 0.6f, 0.2f, 1});
    shape(w, "Parked", PrimitiveShape::box, {5.5f, 0.7f, z + 3}, {2, 1.2f, 4.2f}, {0.2f, 0.3f, 0.6f, 1});
    shape(w, "Kerb", PrimitiveShape::box, {-4.2f, 0.1f, z}, {0.4f, 0.2f, 8}, {0.45f, 0.45f, 0.45f, 1});
    n += 4;
  }
  for (int i = 0; i < 12; ++i, ++n)
    shape(w, "Enemy", PrimitiveShape::capsule, {float(i % 3) * 2 - 2, 1, 10 + float(i) * 6}, {0.8f, 2, 0.8f},
          {0.45f, 0.05f, 0.06f, 1});
  shape(w, "Car", PrimitiveShape::box, {0, 0.7f, 0}, {2, 1, 4.2f}, {0.85f, 0.12f, 0.1f, 1});
  // This is the one shape with an alpha below 1.
  shape(w, "Destination", PrimitiveShape::cylinder, {0, 6, 80}, {2, 12, 2}, {0.1f, 0.9f, 1, 0.55f});
  n += 2;
  // Crates top the scene up to 300 shapes, 44 of them with the counts above. A change to the
  // street changes the number of crates and not the total, as long as the street stays under 300.
  while (n < 300) {
    shape(w, "Crate", PrimitiveShape::box, {-3 + float(n % 6), 0.5f, float(n % 40) * 5}, {1, 1, 1}, {0.5f, 0.35f, 0.2f, 1});
    ++n;
  }
  GameObject& canvas = w.create_object("Canvas");
  canvas.add_component<Canvas>().set_reference_resolution({1280, 720});
  widget(w, canvas, {0, 1}, {20, -70}, {300, -20}, "02:05", {1, 1, 1, 1});
  widget(w, canvas, {1, 1}, {-320, -70}, {-20, -20}, "$ 12500", {1, 0.85f, 0.4f, 1});
  widget(w, canvas, {0.5f, 1}, {-300, -130}, {300, -80}, "Drive to the marker", {0.8f, 0.9f, 1, 1});
  // Six square buttons run leftwards from the bottom right corner. Each is 90 units wide on a
  // pitch of 100, which leaves gaps of 10.
  for (int i = 0; i < 6; ++i)
    widget(w, canvas, {1, 0}, {-110.0f - 100 * float(i), 20}, {-20.0f - 100 * float(i), 110}, nullptr, {1, 1, 1, 0.8f});
}

// 2,000 boxes, all in view and inside the fog.
void crowd_scene(World& w) {
  camera_and_moon(w, {0, 30, -30}, {35, 0, 0});
  // The grid has 50 columns and 40 rows at a pitch of 1.3, so x runs from -32 to 31.7 and z from 5
  // to 55.7. BM_Objects2000WindowFrame fails if any box drops out of view, so move the camera and
  // the grid together.
  for (int i = 0; i < 2000; ++i)
    shape(w, "Box", PrimitiveShape::box, {float(i % 50) * 1.3f - 32, 0.5f, float(i / 50) * 1.3f + 5}, {1, 1, 1},
          {0.3f + 0.01f * float(i % 50), 0.4f, 0.5f, 1});
}

// The runner is declared after the world it is built on, so it is destroyed first.
struct Window {
  World world;
  std::unique_ptr<DeviceRunner> runner;
  explicit Window(void (*build)(World&), benchmark::State& state) {
    // The last argument 0 keeps a value already in the environment, so another video driver can be
    // chosen from outside.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    log::set_stderr(false);
    build(world);
    DeviceOptions o;
    o.window.hidden = true;
    o.window.vsync = false;
    o.max_fps = 0;
    o.show_fps = false;
    runner = std::make_unique<DeviceRunner>(world, o);
    std::string error;
    // A constructor cannot return the failure, so it is recorded in the state, and window_frames
    // leaves when there is no window.
    if (!runner->open(error)) state.SkipWithError(error.c_str());
  }
};

void window_frames(benchmark::State& state, void (*build)(World&), size_t expect_drawn) {
  Window w(build, state);
  if (!w.runner->window()) return;
  // This untimed frame takes the cost of first use and fills the scene list that the next line
  // checks.
  w.runner->frame();
  // Once an error is set before the loop, the benchmark library runs no iterations.
  if (w.runner->scene_list().size() < expect_drawn) state.SkipWithError("fewer shapes in view than meant");
  for (auto _ : state) w.runner->frame();
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["drawn"] = double(w.runner->scene_list().size());
  state.counters["draw_calls"] = double(w.runner->last_draw_calls());
}

void headless_steps(benchmark::State& state, void (*build)(World&)) {
  log::set_stderr(false);
  World world;
  build(world);
  // Fetching the UI system here keeps any setup it does out of the timed steps.
  UiSystem::of(world);
  world.step();
  for (auto _ : state) world.step();
  // Without UseRealTime this rate is per second of CPU time, while the window benchmarks count
  // wall time.
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void empty_scene(World&) {}

// The floor of any window frame: clearing 1280 x 720 and presenting it.
void BM_EmptyWindowFrame(benchmark::State& s) { window_frames(s, empty_scene, 0); }
// Only 150 of the 300 shapes are required, since part of the street may lie outside the view.
void BM_GamePlayWindowFrame(benchmark::State& s) { window_frames(s, gameplay_scene, 150); }
void BM_GamePlayHeadlessStep(benchmark::State& s) { headless_steps(s, gameplay_scene); }
void BM_Objects2000WindowFrame(benchmark::State& s) { window_frames(s, crowd_scene, 2000); }
void BM_Objects2000HeadlessStep(benchmark::State& s) { headless_steps(s, crowd_scene); }

// The CPU half of the renderer alone: reading 2,000 objects' models into the draw list.
void BM_Objects2000Collect(benchmark::State& state) {
  log::set_stderr(false);
  World world;
  crowd_scene(world);
  world.step();
  // The collector and the list outlive the iterations, so the loop does not time their
  // construction.
  SceneCollector collector;
  SceneDrawList list;
  for (auto _ : state) {
    collector.collect(world, 16.0f / 9, list);
    benchmark::DoNotOptimize(list.opaque.data());
  }
  state.counters["drawn"] = double(list.size());
}

// The window's frames are timed on the wall clock: llvmpipe rasterises on threads of its own.
BENCHMARK(BM_EmptyWindowFrame)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
BENCHMARK(BM_GamePlayWindowFrame)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();
BENCHMARK(BM_GamePlayHeadlessStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Objects2000WindowFrame)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();
BENCHMARK(BM_Objects2000HeadlessStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Objects2000Collect)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nr
