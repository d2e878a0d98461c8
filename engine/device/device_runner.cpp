// DeviceRunner: the window's frame loop.
#include "engine/device/device_runner.h"

#include <SDL.h>

#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include "engine/device/page_queries.h"
#endif

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/device/render_slot.h"
#include "engine/device/scene_renderer.h"
#include "engine/device/sdl_audio_device.h"
#include "engine/device/text_atlas.h"
#include "engine/device/ui_renderer.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/render/quality_settings.h"
#include "engine/time/clock.h"
#include "engine/ui/ui_system.h"

namespace nr {

DeviceRunner::DeviceRunner(World& world, DeviceOptions options)
    : world_(world), options_(std::move(options)), collector_(options_.look) {
  // A screenshot shows the game, not the machine's speed.
  show_fps_ = options_.show_fps && options_.screenshot.empty();
}

DeviceRunner::~DeviceRunner() {
  if (slot_) slot_->clear();
  if (auto* p = world_.service<Platform>()) {
    p->set_clipboard_hook({});
    p->set_link_hook({});
  }
  // GL objects go while the context is alive; the window goes last.
  ui_renderer_.reset();
  scene_.reset();
  events_.reset();
  window_.reset();
}

bool DeviceRunner::open(std::string& error) {
  if (window_) return true;
  window_ = SdlWindow::open(options_.window, error);
  if (!window_) return false;
  scene_ = SceneRenderer::create(window_->gl(), error);
  if (!scene_) return false;
  std::string font_error;
  atlas_ = TextAtlas::load(options_.font_path, font_error);
  if (!atlas_) log::error("texts will not show: {}", font_error);
  ui_renderer_ = UiRenderer::create(window_->gl(), atlas_.get(), error);
  if (!ui_renderer_) return false;
  ui_geometry_ = std::make_unique<UiGeometry>(atlas_.get());

  // The UI system first, so that its layout (in the render step) runs before the drawing.
  ui_ = &UiSystem::of(world_);
  events_ = std::make_unique<EventPump>(world_, *window_);
  if (pending_pause_) events_->set_pause_button(std::move(pending_pause_));
  slot_ = static_cast<RenderSlot*>(&world_.add_service(std::make_unique<RenderSlot>()));
  slot_->set_draw([this](World& w) { draw(w); });

  if (auto* p = world_.service<Platform>()) {
    p->set_clipboard_hook([](std::string_view text) { SDL_SetClipboardText(std::string(text).c_str()); });
    p->set_link_hook([](std::string_view url) { return SDL_OpenURL(std::string(url).c_str()) == 0; });
  }
  next_frame_ = std::chrono::steady_clock::now();
  return true;
}

void DeviceRunner::set_pause_button(EventPump::PauseButtonSource source) {
  if (events_)
    events_->set_pause_button(std::move(source));
  else
    pending_pause_ = std::move(source);
}

void DeviceRunner::apply_quality() {
  const QualitySettings* q = world_.service<QualitySettings>();
  if (!q || q->version() == quality_version_) return;
  quality_version_ = q->version();
  window_->set_vsync(q->vsync_count() > 0);
}

bool DeviceRunner::screenshot_due() const {
  if (options_.screenshot.empty() || shot_written_) return false;
  const Time& t = world_.time();
  return t.time >= options_.screenshot_at || (t.time_scale == 0 && t.unscaled_time >= options_.screenshot_at);
}

void DeviceRunner::draw(World& world) {
  int w = 0, h = 0;
  window_->drawable_size(w, h);
  collector_.collect(world, float(w) / float(h), scene_list_);
  scene_->draw(scene_list_, w, h);
  ui_geometry_->clear();
  for (const UiSystem::DrawItem& item : ui_->draw_list()) ui_geometry_->add(item);
  if (show_fps_) {
    const Rect r{10, 8, 200, 30};
    ui_geometry_->add_text(fps_.text(), 15, {r.x_min + 1, r.y_min + 1, r.x_max + 1, r.y_max + 1},
                           TextAnchor::upper_left, {0, 0, 0, 0.7f});
    ui_geometry_->add_text(fps_.text(), 15, r, TextAnchor::upper_left, {0.75f, 1, 0.75f, 0.9f});
  }
  ui_renderer_->draw(*ui_geometry_, w, h);
  draw_calls_ = scene_->draw_calls() + ui_renderer_->draw_calls();

  const bool shoot = screenshot_due();
  if (capture_next_ || shoot) {
    ScreenshotWriter::read(window_->gl(), w, h, capture_);
    capture_next_ = false;
  }
  if (shoot) {
    std::string error;
    if (ScreenshotWriter::write_png(options_.screenshot, capture_, error)) {
      log::info("screenshot of the frame at {:.2f} s written to {}", world.time().time, options_.screenshot);
      shot_written_ = true;
    } else {
      log::error("screenshot not written: {}", error);
    }
    finished_ = true;
  }
}

bool DeviceRunner::frame() {
  if (!window_ || finished_) return false;
  AudioSystem* audio = AudioSystem::of(world_);
  SdlAudioDevice* sound = audio ? audio->device_as<SdlAudioDevice>() : nullptr;

#ifdef __EMSCRIPTEN__
  // The browser's own loop waits between frames; a wait here would stall the page.
  events_->poll(0);
#else
  events_->poll(events_->suspended() ? 100 : 0);
#endif
  if (events_->take_fps_toggle()) show_fps_ = !show_fps_;
  if (events_->quit_requested()) return false;
  if (events_->suspended()) {
    // In the background, as a phone: no frames, no sound, the audio clock held.
    if (sound && !audio_held_) sound->set_paused(true);
    audio_held_ = true;
    return true;
  }
  if (events_->take_resumed() || audio_held_) {
    if (auto* real = dynamic_cast<RealClock*>(&world_.clock())) real->reset();
    if (sound) sound->set_paused(false);
    audio_held_ = false;
    next_frame_ = std::chrono::steady_clock::now();
  }
  apply_quality();

  world_.step();

  const Platform* platform = world_.service<Platform>();
  if (world_.quit_requested() || (platform && platform->quit_requested())) finished_ = true;
  window_->swap();
  const auto now = std::chrono::steady_clock::now();
  fps_.frame(std::chrono::duration<double>(now.time_since_epoch()).count());

  // The frame cap. A screenshot run does not wait: it is after a frame, not a moment.
  if (options_.max_fps > 0 && options_.screenshot.empty()) {
    const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / options_.max_fps));
    next_frame_ += period;
    if (next_frame_ < now - period)
      next_frame_ = now;  // far behind (a slow frame, a stall): start counting afresh
    else if (next_frame_ > now)
      std::this_thread::sleep_until(next_frame_);
  }
  return !finished_;
}

int DeviceRunner::run() {
  std::string error;
  if (!open(error)) {
    log::error("cannot open the window: {}", error);
    return 1;
  }
#ifdef __EMSCRIPTEN__
  // Each frame runs from the browser's animation frame, which also paces it; the call never
  // returns, and the world and this runner stay alive for the page's life.
  options_.max_fps = 0;
  page_queries::attach(&world_);
  emscripten_set_main_loop_arg(
      [](void* self) {
        if (!static_cast<DeviceRunner*>(self)->frame()) emscripten_cancel_main_loop();
      },
      this, 0, true);
#endif
  while (frame()) {
  }
  if (!options_.screenshot.empty() && !shot_written_) {
    log::error("the run ended before the screenshot at {} s was taken", options_.screenshot_at);
    return 1;
  }
  return 0;
}

}  // namespace nr
