// ScreenSettings: the window size and full-screen state asked for.
#include "engine/render/screen_settings.h"

#include <memory>

#include "engine/core/world.h"
#include "engine/log/log.h"

namespace nr {

// Keeps the requested window size and full-screen state as a service that the world owns and of()
// creates on first use. set_resolution() is the one place here that changes it, and dump_state()
// reports it as JSON.
ScreenSettings& ScreenSettings::of(World& world) {
  if (auto* s = world.service<ScreenSettings>()) return *s;
  return static_cast<ScreenSettings&>(world.add_service(std::make_unique<ScreenSettings>()));
}

bool ScreenSettings::set_resolution(int width, int height, bool fullscreen) {
  // The limits themselves are accepted. Both sides are checked before anything is written, so a
  // refused request never leaves a new width with an old height.
  if (width < kMinWidth || height < kMinHeight || width > kMaxWidth || height > kMaxHeight) {
    log::warn("a screen of {}x{} is outside {}x{}..{}x{}; the screen stays {}x{}", width, height, kMinWidth,
              kMinHeight, kMaxWidth, kMaxHeight, width_, height_);
    return false;
  }
  width_ = width;
  height_ = height;
  fullscreen_ = fullscreen;
  // Moves on every accepted request, even one that repeats the current values.
  ++version_;
  return true;
}

JsonValue ScreenSettings::dump_state() const {
  JsonValue j = JsonValue::object();
  j.set("width", width_);
  j.set("height", height_);
  j.set("fullscreen", fullscreen_);
  return j;
}

}  // namespace nr
