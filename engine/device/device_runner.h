// The device layer (engine/device): the only code that talks to a window, a GPU or a sound
// card. DeviceRunner plays a World in a real window:
//
//   events (EventPump) -> World::step() [its render step draws: SceneRenderer, UiRenderer]
//   -> swap -> frame cap
//
// Rules:
// - The window steps the very same World::step() a headless run does, with whatever clock the
//   world was made with (a RealClock for play). Nothing here changes what the game does; it only
//   feeds input and draws what the models say.
// - Pictures: the PNG files under data/sprites are the sprites of their names (picture_files.h);
//   every other sprite is a generated shape.
// - Drawing happens in the world's render step (RenderSlot): the scene from the main camera
//   (primitive meshes in their materials' colours, lit per pixel by one directional light,
//   ambient and the nearest point and spot lights up to the quality settings' pixel light count,
//   ambient from the scene's RenderSettings when it has them, fog that closes in at the
//   quality level's fog distance, no
//   shadows), then the widgets of the UI system laid out for the
//   window's size (each canvas scales its reference resolution to it), then the
//   frames-per-second readout when it is on (F3 toggles it; screenshots never show it). F1
//   opens and closes the live inspector (engine/inspect) over the game.
// - Input: see event_pump.h. Escape taps the level's pause button only while it is on screen
//   and takes taps, and its resume button while that is; set_pause_button() and
//   set_resume_button() tell the runner where they are.
// - Losing focus suspends the loop (no steps, sound held) and regaining it resumes where it
//   was: a RealClock is reset, so the time away never reaches the game.
// - Screenshots: with `screenshot` set, the frame drawn when game time reaches `screenshot_at`
//   (or, while the game is paused and its time stands, when unscaled time does) is written as a
//   PNG and the loop ends. SDL_VIDEODRIVER=offscreen needs no display for this.
// - Frame cap: at most `max_fps` frames a second (0: none; vsync, where the driver has it,
//   holds the loop to the display as well).
// - Quality settings, taken before the frame whenever they change: the fog and draw distance,
//   the particle budget and the pixel light count go to the scene's view; the vsync count is
//   the swap interval; the anisotropic filter goes to every texture (off 1, on 4, forced the driver's most); a new
//   anti-aliasing count reopens the window with that many samples (the surface's count is fixed
//   when it is made), keeping its size, full-screen state and everything drawn on it.
// - Screen settings (a resolution the game asks for) resize the window and switch full screen.
// - Lifetime: the runner must go before its World; the world's RenderSlot stays inert.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "engine/device/event_pump.h"
#include "engine/device/fps_counter.h"
#include "engine/device/picture_files.h"
#include "engine/device/scene_collector.h"
#include "engine/device/scene_draw_list.h"
#include "engine/device/screenshot_writer.h"
#include "engine/device/sdl_window.h"
#include "engine/device/ui_geometry.h"

namespace nr {

class World;
class SceneRenderer;
class UiRenderer;
class TextAtlas;
class RenderSlot;
class UiSystem;
class QualitySettings;

struct DeviceOptions {
  WindowOptions window{};
  int max_fps = 60;
  bool show_fps = false;
  std::string font_path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  SceneLook look{};
  std::string screenshot{};   // a PNG to write, then the loop ends
  double screenshot_at = 0;   // seconds of game time
};

class DeviceRunner {
 public:
  DeviceRunner(World& world, DeviceOptions options = {});
  ~DeviceRunner();
  DeviceRunner(const DeviceRunner&) = delete;
  DeviceRunner& operator=(const DeviceRunner&) = delete;

  // The window, its context, the renderers and the font. False, with the reason in `error`.
  bool open(std::string& error);
  // The loop, until the window closes, the game quits or the screenshot is written. 0 when all
  // went well; 1 when the window could not open or the screenshot was not written.
  int run();
  // The same, with `before_each_frame` called before every pass (a pilot's look at the game);
  // when it returns false the loop ends.
  int run(const std::function<bool()>& before_each_frame);
  // One pass of the loop; false once it should end.
  bool frame();

  void set_pause_button(EventPump::PauseButtonSource source);
  void set_resume_button(EventPump::PauseButtonSource source);
  void set_show_fps(bool on) { show_fps_ = on; }
  bool show_fps() const { return show_fps_; }

  // The anisotropic filter each AnisotropicFiltering value gives.
  static float anisotropy_for(int filtering, float driver_most);

  // Keeps the pixels of the next frame drawn (tests look at them).
  void capture_next_frame() { capture_next_ = true; }
  const FrameCapture& captured() const { return capture_; }
  bool screenshot_written() const { return shot_written_; }

  SdlWindow* window() { return window_.get(); }
  EventPump* events() { return events_.get(); }
  UiRenderer* ui_renderer() { return ui_renderer_.get(); }
  const SceneDrawList& scene_list() const { return scene_list_; }
  const SceneCollector& collector() const { return collector_; }
  int last_draw_calls() const { return draw_calls_; }

 private:
  void draw(World& world);
  // The window, its input and its renderers; `samples` for its surface.
  bool open_window(int samples, std::string& error);
  void apply_quality();
  void apply_view_distances(const QualitySettings& q);
  void apply_particle_budget(const QualitySettings& q);
  void apply_multisample(const QualitySettings& q);
  void apply_swap_interval(const QualitySettings& q);
  void apply_anisotropy(const QualitySettings& q);
  void apply_screen();
  bool screenshot_due() const;

  World& world_;
  DeviceOptions options_;
  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<EventPump> events_;
  std::unique_ptr<TextAtlas> atlas_;
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<UiRenderer> ui_renderer_;
  RenderSlot* slot_ = nullptr;
  UiSystem* ui_ = nullptr;
  SceneCollector collector_;
  SceneDrawList scene_list_;
  std::unique_ptr<UiGeometry> ui_geometry_;
  std::vector<PictureFile> pictures_;  // data/sprites, read once
  FpsCounter fps_;
  FrameCapture capture_;
  EventPump::PauseButtonSource pending_pause_;
  EventPump::PauseButtonSource pending_resume_;
  std::chrono::steady_clock::time_point next_frame_{};
  uint64_t quality_version_ = 0;
  uint64_t screen_version_ = 0;
  int draw_calls_ = 0;
  uint64_t frames_ = 0;  // drawn since open(), for the frame rate a screenshot run reports
  std::chrono::steady_clock::time_point opened_{};
  bool show_fps_ = false;
  bool capture_next_ = false;
  bool shot_written_ = false;
  bool finished_ = false;
  bool audio_held_ = false;
};

}  // namespace nr
