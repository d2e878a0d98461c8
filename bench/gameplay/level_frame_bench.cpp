// The cost of the night's lights: one window frame of level 0 at 25 s of play (the car on Main
// Street under its lamps, the HUD over it), drawn with the pixel light count of the argument.
// The baseline is the same frame with none (the main light and ambient only, as before lamps
// and headlights were drawn); report the ratio of the two.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/world.h"
#include "engine/device/device_runner.h"
#include "engine/log/log.h"
#include "engine/render/quality_settings.h"
#include "engine/scene/scene_manager.h"
#include "game/autoplay/autopilot.h"
#include "game/autoplay/play_services.h"
#include "game/menus/level_selection.h"
#include "game/menus/vehicle_selection.h"

namespace nr {
namespace {

struct LevelZero {
  World world{WorldOptions{.seed = 11}};
  std::unique_ptr<DeviceRunner> runner;

  explicit LevelZero(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    log::set_stderr(false);
    game::LevelSelection::levelSelected = 0;
    game::VehicleSelection::selectedVehicle = 0;
    game::add_play_services(world);
    if (!world.scenes().load_now("GamePlay")) {
      state.SkipWithError("the GamePlay scene did not load");
      return;
    }
    std::ostringstream pilot_log;
    game::Autopilot pilot(world, pilot_log);
    while (world.time().time < 25 && world.time().unscaled_time < 120) {
      pilot.think();
      world.step();
    }
    world.set_time_scale(0);  // every frame measured shows the same moment
    DeviceOptions o;
    o.window.hidden = true;
    o.window.vsync = false;
    o.max_fps = 0;
    o.show_fps = false;
    runner = std::make_unique<DeviceRunner>(world, std::move(o));
    std::string error;
    if (!runner->open(error)) {
      state.SkipWithError(error.c_str());
      runner.reset();
    }
  }
};

void BM_LevelZeroFrame(benchmark::State& state) {
  LevelZero level(state);
  if (!level.runner) return;
  QualitySettings& q = QualitySettings::of(level.world);
  q.set_vsync_count(0);
  q.set_pixel_light_count(int(state.range(0)));
  for (int i = 0; i < 3; ++i) level.runner->frame();  // settings taken, shaders warm
  for (auto _ : state) level.runner->frame();
  const SceneDrawList& list = level.runner->scene_list();
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["lights"] = double(list.lights.size());
  state.counters["draw_calls"] = double(level.runner->last_draw_calls());
}

// The window's frames are timed on the wall clock: llvmpipe rasterises on threads of its own.
// 0 is the baseline; 8 is the default ("High"); 16 the most.
BENCHMARK(BM_LevelZeroFrame)->Arg(0)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

}  // namespace
}  // namespace nr
