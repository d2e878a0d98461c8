// A frame of 200 widgets' layout and one hit test through the UI system, against a plain loop
// over 200 precomputed rectangles (and a flat-array layout of them). Heap allocations inside the
// timed loop are counted: the steady state should have none.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

// Counting replacements of the global allocation functions (they pair with free, which the
// compiler cannot see through).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
size_t g_allocations = 0;
}  // namespace

void* operator new(size_t n) {
  ++g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {

using nr::Rect;
using nr::Vec2;

constexpr int kPanels = 10;
constexpr int kPerPanel = 19;  // 10 panels + 190 widgets in them = 200 widgets

// 10 panels side by side, each with a column of buttons (image + button) and their labels.
struct Screen {
  nr::World world;
  nr::UiSystem* ui;
  Screen() {
    nr::log::set_stderr(false);
    ui = &nr::UiSystem::of(world);
    ui->set_screen_size({1920, 1080});
    nr::GameObject& root = world.create_object("Canvas");
    root.add_component<nr::Canvas>().set_reference_resolution({1600, 900});
    for (int p = 0; p < kPanels; ++p) {
      nr::GameObject& panel = world.create_object("Panel" + std::to_string(p), &root);
      auto& prt = panel.add_component<nr::RectTransform>();
      prt.set_anchor_min({p / float(kPanels), 0});
      prt.set_anchor_max({(p + 1) / float(kPanels), 1});
      prt.set_offset_min({4, 4});
      prt.set_offset_max({-4, -4});
      panel.add_component<nr::Image>();
      for (int i = 0; i < kPerPanel; ++i) {
        nr::GameObject& w = world.create_object("W" + std::to_string(i), &panel);
        auto& rt = w.add_component<nr::RectTransform>();
        float top = 1 - i / float(kPerPanel), bottom = 1 - (i + 1) / float(kPerPanel);
        rt.set_anchor_min({0, bottom});
        rt.set_anchor_max({1, top});
        rt.set_offset_min({6, 2});
        rt.set_offset_max({-6, -2});
        if (i % 2 == 0) {
          w.add_component<nr::Image>();
          w.add_component<nr::Button>();
        } else {
          w.add_component<nr::Text>().set_text("Label");
        }
      }
    }
  }
};

// The bottom-left corner of the first panel: only the first-drawn graphic is there, so the hit
// test walks the whole draw list from the top down.
const Vec2 kPoint{20, 1060};

void BM_UiLayoutAndHitTest(benchmark::State& state) {
  Screen s;
  s.ui->hit_test(kPoint);  // buffers grow once
  size_t before = g_allocations;
  for (auto _ : state) {
    nr::UiSystem::Hit h = s.ui->hit_test(kPoint);  // lays out, then tests
    benchmark::DoNotOptimize(h);
  }
  state.counters["widgets"] = double(s.ui->draw_list().size());
  state.counters["allocs_per_frame"] = double(g_allocations - before) / double(state.iterations());
}
BENCHMARK(BM_UiLayoutAndHitTest);

struct FlatWidget {
  int parent;  // -1: the canvas
  Vec2 anchor_min, anchor_max, offset_min, offset_max;
};

std::vector<FlatWidget> flat_widgets() {
  std::vector<FlatWidget> v;
  for (int p = 0; p < kPanels; ++p) {
    int panel = int(v.size());
    v.push_back({-1, {p / float(kPanels), 0}, {(p + 1) / float(kPanels), 1}, {4, 4}, {-4, -4}});
    for (int i = 0; i < kPerPanel; ++i) {
      float top = 1 - i / float(kPerPanel), bottom = 1 - (i + 1) / float(kPerPanel);
      v.push_back({panel, {0, bottom}, {1, top}, {6, 2}, {-6, -2}});
    }
  }
  return v;
}

int hit_rects(const std::vector<Rect>& rects, Vec2 p) {
  for (size_t i = rects.size(); i-- > 0;)
    if (rects[i].contains(p)) return int(i);
  return -1;
}

// The baseline the issue names: a plain loop over 200 precomputed rectangles.
void BM_PlainLoopOverPrecomputedRects(benchmark::State& state) {
  Screen s;
  s.ui->layout();
  std::vector<Rect> rects;
  for (const auto& d : s.ui->draw_list()) rects.push_back(d.rect);
  for (auto _ : state) benchmark::DoNotOptimize(hit_rects(rects, kPoint));
  state.counters["widgets"] = double(rects.size());
}
BENCHMARK(BM_PlainLoopOverPrecomputedRects);

// For scale: the same layout arithmetic over a flat array, then the same loop.
void BM_FlatArrayLayoutAndLoop(benchmark::State& state) {
  const std::vector<FlatWidget> widgets = flat_widgets();
  std::vector<Rect> canvas_rects(widgets.size()), screen(widgets.size());
  const float scale = 1.2f, height = 1080;
  const Rect canvas{0, 0, 1600, 900};
  for (auto _ : state) {
    for (size_t i = 0; i < widgets.size(); ++i) {
      const FlatWidget& w = widgets[i];
      const Rect& pr = w.parent < 0 ? canvas : canvas_rects[size_t(w.parent)];
      Vec2 sz = pr.size();
      Vec2 lo = pr.min() + nr::scale(sz, w.anchor_min) + w.offset_min;
      Vec2 hi = pr.min() + nr::scale(sz, w.anchor_max) + w.offset_max;
      canvas_rects[i] = {lo.x, lo.y, hi.x, hi.y};
      screen[i] = {lo.x * scale, height - hi.y * scale, hi.x * scale, height - lo.y * scale};
    }
    benchmark::DoNotOptimize(hit_rects(screen, kPoint));
  }
}
BENCHMARK(BM_FlatArrayLayoutAndLoop);

}  // namespace
