// Per-frame dispatch of 10,000 components against a plain virtual-call loop over the same
// objects, and loading a 5,000-object scene file.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/scene_loader.h"

namespace nr::bench {

class Spinner : public Component {
  NR_COMPONENT(Spinner, Component)
 public:
  float angle = 0;
  float speed = 1;
  static void reflect(TypeBuilder<Spinner>& t) { t.field("speed", &Spinner::speed); }
  void update() override { angle += speed * 0.016f; }
};
NR_REGISTER_COMPONENT(Spinner)

constexpr int kCount = 10000;

// The baseline: a plain virtual-call loop over the same component objects.
void BM_PlainVirtualLoop(benchmark::State& state) {
  World world;
  std::vector<Component*> v;
  for (int i = 0; i < kCount; ++i) v.push_back(&world.create_object("s").add_component<Spinner>());
  for (auto _ : state) {
    for (Component* c : v) c->update();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_PlainVirtualLoop);

// A whole frame of the world over the same components: every slot of the frame runs.
void BM_WorldUpdateDispatch(benchmark::State& state) {
  World world;
  for (int i = 0; i < kCount; ++i) world.create_object("s").add_component<Spinner>();
  world.step();  // runs every start
  for (auto _ : state) {
    world.step();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_WorldUpdateDispatch);

std::string scene_text(int objects) {
  std::string s = "{\"objects\": [";
  for (int i = 0; i < objects; ++i) {
    if (i) s += ",";
    s += "{\"name\": \"O" + std::to_string(i) + "\", \"position\": [1, 2, 3], \"rotation\": [0, 90, 0], " +
         "\"components\": [{\"type\": \"Spinner\", \"fields\": {\"speed\": 2}}], \"children\": [{\"name\": \"C\"}]}";
  }
  return s + "]}";
}

void BM_LoadSceneFile(benchmark::State& state) {
  std::string text = scene_text(int(state.range(0)) / 2);  // each entry is two objects
  World world;
  for (auto _ : state) {
    auto r = SceneLoader(world).load_text(text, "bench.json");
    benchmark::DoNotOptimize(r.roots.data());
    if (!r.ok()) state.SkipWithError("scene did not load");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadSceneFile)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace nr::bench
