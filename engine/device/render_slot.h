// RenderSlot: the window's place in the world's frame. The world runs its services' render
// step after the after-frame steps and before the end of the frame (deferred destroys, scene
// switch), so what is drawn is exactly the state the frame's components left, and the widgets
// the UI system has just laid out are still alive. The runner sets the drawing function and
// clears it before it goes; the world keeps the slot, inert, for the rest of its life.
#pragma once

#include <functional>

#include "engine/core/service.h"

namespace nr {

class RenderSlot final : public Service {
 public:
  using Draw = std::function<void(World&)>;
  const char* service_name() const override { return "window"; }
  void render(World& world) override {
    if (draw_) draw_(world);
  }
  void set_draw(Draw draw) { draw_ = std::move(draw); }
  void clear() { draw_ = nullptr; }
  bool attached() const { return bool(draw_); }

 private:
  Draw draw_;
};

}  // namespace nr
