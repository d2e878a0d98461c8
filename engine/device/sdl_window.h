// SdlWindow: the game's window and its OpenGL ES 3.0 context, through SDL2: resizable,
// 1280 x 720 by default, vertical sync when the driver offers it, a fullscreen toggle (desktop
// resolution, no mode change). The context's entry points are loaded once it is made. Under
// SDL_VIDEODRIVER=offscreen the same window renders without any display.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/device/gl_api.h"

namespace nr {

struct WindowOptions {
  std::string title = "Nightrun";
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  bool resizable = true;
  bool hidden = false;  // no window on screen (tests); rendering goes on
};

class SdlWindow {
 public:
  // Null, with the reason in `error`, when SDL, the window or a GLES 3.0 context fails.
  static std::unique_ptr<SdlWindow> open(const WindowOptions& options, std::string& error);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  const GlApi& gl() const { return gl_; }
  // The size of what GL draws into, in pixels.
  void drawable_size(int& width, int& height) const;
  uint32_t window_id() const { return window_id_; }
  // Resizes the window as the player dragging its border would (the new size arrives as an event).
  void set_size(int width, int height);
  void swap();

  bool fullscreen() const { return fullscreen_; }
  void set_fullscreen(bool on);
  void toggle_fullscreen() { set_fullscreen(!fullscreen_); }
  // True when the driver honours it.
  bool set_vsync(bool on);
  bool vsync() const { return vsync_; }
  const std::string& video_driver() const { return driver_; }

 private:
  SdlWindow() = default;
  void* window_ = nullptr;   // SDL_Window
  void* context_ = nullptr;  // SDL_GLContext
  uint32_t window_id_ = 0;
  bool fullscreen_ = false;
  bool vsync_ = false;
  bool video_up_ = false;
  bool offscreen_ = false;
  std::string driver_;
  GlApi gl_;
};

}  // namespace nr
