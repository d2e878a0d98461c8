// What a playing frame costs. Each GamePlay level is played by the autoplay pilot and every world
// step timed on its own: p50 and p90 in µs, allocations per step, and the share of steps after
// the level's first second that allocate. Then the GamePlay load (the first in the process is a
// counter of its own), a scene whose every object holds a delayed call and a sequence torn down at
// 10,000 and 100,000 objects, and a frame of a synthetic scene at 1,000 / 10,000 / 100,000
// objects beside a plain virtual-call loop over the same components.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <vector>

#include "engine/reflect/type_builder.h"
#include "engine/scene/scene_manager.h"
#include "game/autoplay/autopilot.h"
#include "game/menus/level_selection.h"
#include "game/menus/vehicle_selection.h"
#include "tests/support/alloc/alloc_counter.h"
#include "tests/support/playing_world.h"

namespace nr::bench {
namespace {

using Clock = std::chrono::steady_clock;

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[size_t(p * double(v.size() - 1))];
}

// ---------------------------------------------------------------- the GamePlay step per level

constexpr double kPlaySeconds = 90;  // of game time per level, or until the level ends

void BM_GamePlayStep(benchmark::State& state) {
  const int level = int(state.range(0));
  log::set_stderr(false);
  for (auto _ : state) {
    state.PauseTiming();
    auto world = test::make_playing_world();
    game::LevelSelection::levelSelected = level;
    game::VehicleSelection::selectedVehicle = 0;
    game::LevelSelection::isTimeUp = false;
    if (!world->scenes().load_now("GamePlay")) {
      state.SkipWithError("the scene \"GamePlay\" did not load");
      break;
    }
    std::stringstream out;
    game::Autopilot pilot(*world, out);
    std::vector<double> times;
    uint64_t allocations = 0, steps_after_first_second = 0, allocating_after_first_second = 0;
    const double end = world->time().unscaled_time + kPlaySeconds;
    while (pilot.result().outcome == game::AutoplayResult::Outcome::playing && world->time().unscaled_time < end) {
      pilot.think();
      const bool settled = world->time().time_since_level_load > 1;
      alloc::Counter counted;
      auto t0 = Clock::now();
      world->step();
      times.push_back(micros(Clock::now() - t0));
      allocations += counted.taken();
      if (settled) {
        ++steps_after_first_second;
        if (counted.taken()) ++allocating_after_first_second;
      }
    }
    pilot.release();
    state.ResumeTiming();
    state.counters["p50_us"] = percentile(times, 0.5);
    state.counters["p90_us"] = percentile(times, 0.9);
    state.counters["allocs_per_step"] = times.empty() ? 0 : double(allocations) / double(times.size());
    state.counters["allocating_steps_pct"] =
        steps_after_first_second ? 100.0 * double(allocating_after_first_second) / double(steps_after_first_second) : 0;
    state.counters["steps"] = double(times.size());
  }
  log::set_stderr(true);
}
BENCHMARK(BM_GamePlayStep)->DenseRange(0, 9)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- loads

void BM_GamePlayLoad(benchmark::State& state) {
  log::set_stderr(false);
  auto world = test::make_playing_world();
  game::LevelSelection::levelSelected = 0;
  game::VehicleSelection::selectedVehicle = 0;
  // The first load of the process, measured once and shown with every run of this benchmark.
  static double first_ms = -1, first_allocs = 0;
  if (first_ms < 0) {
    alloc::Counter counted;
    auto t0 = Clock::now();
    world->scenes().load_now("GamePlay");
    first_ms = micros(Clock::now() - t0) / 1000;
    first_allocs = double(counted.taken());
  }
  state.counters["first_load_ms"] = first_ms;
  state.counters["first_load_allocs"] = first_allocs;
  uint64_t allocations = 0;
  for (auto _ : state) {
    alloc::Counter counted;
    world->scenes().load_now("GamePlay");
    allocations += counted.taken();
  }
  state.counters["allocs_per_load"] = double(allocations) / double(state.iterations());
  log::set_stderr(true);
}
BENCHMARK(BM_GamePlayLoad)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// ---------------------------------------------------------------- teardown with timers

class Timed : public Component {
  NR_COMPONENT(Timed, Component)
 public:
  void Ring() {}
  static void reflect(TypeBuilder<Timed>& t) { t.op("Ring", &Timed::Ring); }
  void start() override {
    invoke("Ring", 100);
    start_sequence("wait", Waiting());
  }
  Sequence Waiting() { co_await wait_seconds(100); }
};
NR_REGISTER_COMPONENT(Timed)

void BM_TeardownWithTimers(benchmark::State& state) {
  const int n = int(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    World world;
    // Half the objects are roots, half their children, as scene data has them.
    for (int i = 0; i < n / 2; ++i) {
      GameObject& root = world.create_object("timed");
      root.add_component<Timed>();
      world.create_object("child", &root).add_component<Timed>();
    }
    world.step();  // every start: n delayed calls and n sequences
    state.ResumeTiming();
    world.destroy_scene_objects();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TeardownWithTimers)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---------------------------------------------------------------- the synthetic scene

class Drifter : public Component {
  NR_COMPONENT(Drifter, Component)
 public:
  float speed = 1;
  float travelled = 0;
  static void reflect(TypeBuilder<Drifter>&) {}
  void update() override { travelled += speed * time().delta_time; }
};
NR_REGISTER_COMPONENT(Drifter)

void BM_SyntheticFrame(benchmark::State& state) {
  const int n = int(state.range(0));
  World world;
  for (int i = 0; i < n; ++i) world.create_object("d").add_component<Drifter>();
  world.step();
  for (auto _ : state) {
    world.step();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SyntheticFrame)->Arg(1000)->Arg(10000)->Arg(100000);

// The baseline: the same components' update through a plain virtual-call loop.
void BM_SyntheticPlainLoop(benchmark::State& state) {
  const int n = int(state.range(0));
  World world;
  std::vector<Component*> all;
  for (int i = 0; i < n; ++i) all.push_back(&world.create_object("d").add_component<Drifter>());
  world.step();
  for (auto _ : state) {
    for (Component* c : all) c->update();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SyntheticPlainLoop)->Arg(1000)->Arg(10000)->Arg(100000);

}  // namespace
}  // namespace nr::bench
