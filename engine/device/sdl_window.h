// SdlWindow: the game's window and its OpenGL ES 3.0 context, through SDL2: resizable,
// 1280 x 720 by default, vertical sync when the driver offers it, a fullscreen toggle (desktop
// resolution, no mode change). The context's entry points are loaded once it is made. Under
// SDL_VIDEODRIVER=offscreen the same window renders without any display.
// - Multisampling belongs to the window's surface and is chosen when it opens: a count the
//   driver cannot give is asked again with the next lower one (8, 4, 2, none), and samples()
//   reads back what the surface has (a driver may give more than asked: 4 for 2).
// - The swap interval is what the driver holds: a refused one is logged and swap_interval()
//   keeps reading the driver's own.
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
  int samples = 0;      // multisample count of the surface: 0, 2, 4 or 8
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
  bool vsync() const { return swap_interval() != 0; }
  // Frames per swap: 0 no wait, 1 every refresh, 2 every second one. False, logged, when the
  // driver refuses it; the interval then stays the driver's.
  bool set_swap_interval(int interval);
  int swap_interval() const;
  // The multisample count of the surface, as the driver reports it.
  int samples() const { return samples_; }
  // The count the window was asked to open with.
  int requested_samples() const { return requested_samples_; }
  const std::string& video_driver() const { return driver_; }

 private:
  SdlWindow() = default;
  void* window_ = nullptr;   // SDL_Window
  void* context_ = nullptr;  // SDL_GLContext
  uint32_t window_id_ = 0;
  bool fullscreen_ = false;
  int samples_ = 0;
  int requested_samples_ = 0;
  bool video_up_ = false;
  bool offscreen_ = false;
  std::string driver_;
  GlApi gl_;
};

}  // namespace nr
