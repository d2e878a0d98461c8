// ScreenSettings: the window's size and full-screen state as the game asks for them (an options
// screen applying a resolution), and as the window last reported them. The window takes each
// new request at its next frame; without a window the request is kept and nothing else happens.
// Rules:
// - A size outside 320 x 180 .. 7680 x 4320 is refused with a warning and changes nothing.
// - Requests move version() on, so the window reconfigures only when asked.
// It is a service: every world has at most one, and of() adds it when asked first.
#pragma once

#include <cstdint>

#include "engine/core/service.h"

namespace nr {

class World;

class ScreenSettings final : public Service {
 public:
  static constexpr int kMinWidth = 320, kMinHeight = 180, kMaxWidth = 7680, kMaxHeight = 4320;

  static ScreenSettings& of(World& world);
  const char* service_name() const override { return "ScreenSettings"; }

  // False (logged) for a size out of range.
  bool set_resolution(int width, int height, bool fullscreen);
  int width() const { return width_; }
  int height() const { return height_; }
  bool fullscreen() const { return fullscreen_; }
  uint64_t version() const { return version_; }

  JsonValue dump_state() const override;

 private:
  int width_ = 1280;
  int height_ = 720;
  bool fullscreen_ = false;
  uint64_t version_ = 0;  // 0: nothing asked yet, the window keeps its own start-up size
};

}  // namespace nr
