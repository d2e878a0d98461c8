#include "game/menus/async_load_watcher.h"

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/scene/scene_manager.h"

namespace nr::game {

AsyncLoadWatcher& AsyncLoadWatcher::of(World& world) {
  if (auto* w = world.service<AsyncLoadWatcher>()) return *w;
  return static_cast<AsyncLoadWatcher&>(world.add_service(std::make_unique<AsyncLoadWatcher>()));
}

void AsyncLoadWatcher::on_completed(std::shared_ptr<const AsyncLoad> load, std::function<void()> handler) {
  if (!load || !handler) return;
  watches_.push_back({std::move(load), std::move(handler)});
}

void AsyncLoadWatcher::end_frame(World& world) {
  if (watches_.empty()) return;
  // A handler may start another load and watch it: it joins the list for the next frames.
  std::vector<Watch> now;
  now.swap(watches_);
  for (Watch& w : now) {
    if (w.load->is_done()) {
      if (w.load->failed()) continue;
      try {
        w.handler();
      } catch (const std::exception& e) {
        log::error("the completion of loading '{}' failed: {}", w.load->scene(), e.what());
      }
      continue;
    }
    // Not done, and the scene manager works on nothing: another load replaced this one.
    if (!world.scenes().load_pending()) continue;
    watches_.push_back(std::move(w));
  }
}

}  // namespace nr::game
