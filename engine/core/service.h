// Service: an engine subsystem the world steps at fixed points of the frame (physics, input,
// audio, rendering, preferences). Services register with World::add_service and are found by
// type with World::service<T>().
#pragma once

#include "engine/json/json_value.h"

namespace nr {

class World;

class Service {
 public:
  virtual ~Service() = default;
  virtual const char* service_name() const = 0;
  virtual void frame_start(World&) {}    // before the first-frame steps (input)
  virtual void fixed_step(World&) {}     // after each fixed step's components (physics, triggers)
  virtual void after_update(World&) {}   // after the after-frame steps (audio mixing)
  virtual void render(World&) {}
  virtual void end_frame(World&) {}      // after deferred destroys and scene switch (durability)
  virtual void scene_unloading(World&) {}  // before a scene's objects are destroyed
  // What a session dump shows of this service (recorded calls, values); null shows nothing.
  virtual JsonValue dump_state() const { return nullptr; }
};

}  // namespace nr
