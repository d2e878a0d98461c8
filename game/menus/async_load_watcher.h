// AsyncLoadWatcher: completion handlers for asynchronous scene loads. The scene that starts a
// load is replaced by it, so its handler cannot live on one of its own components: the watcher
// keeps it and runs it at the end of the frame in which the new scene took over.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/service.h"

namespace nr {
class AsyncLoad;
class World;
}  // namespace nr

namespace nr::game {

class AsyncLoadWatcher : public Service {
 public:
  // The world's watcher, added when it has none. Call it from component steps, never from
  // inside another service's frame step.
  static AsyncLoadWatcher& of(World& world);

  const char* service_name() const override { return "async_loads"; }
  // Runs the handlers of the loads that completed this frame. A load that failed, or that
  // another load replaced before it completed, is dropped without its handler.
  void end_frame(World& world) override;

  // `handler` runs once, after the load's scene has taken over. It must not hold on to anything
  // of the scene that started the load.
  void on_completed(std::shared_ptr<const AsyncLoad> load, std::function<void()> handler);
  size_t waiting() const { return watches_.size(); }

 private:
  struct Watch {
    std::shared_ptr<const AsyncLoad> load;
    std::function<void()> handler;
  };
  std::vector<Watch> watches_;
};

}  // namespace nr::game
