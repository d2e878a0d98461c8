// DeviceRunner: the window's frame loop.
#include "engine/device/device_runner.h"

#include <SDL.h>

#include <algorithm>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include "engine/device/page_queries.h"
#endif

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/device/picture_files.h"
#include "engine/device/render_slot.h"
#include "engine/device/scene_renderer.h"
#include "engine/device/sdl_audio_device.h"
#include "engine/device/text_atlas.h"
#include "engine/device/ui_renderer.h"
#include "engine/inspect/inspector_panel.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/render/quality_settings.h"
#include "engine/render/screen_settings.h"
#include "engine/time/clock.h"
#include "engine/ui/ui_system.h"

namespace nr {

// Plays a World in an SDL window, one pass at a time: frame() polls input, applies changed quality
// and screen settings, steps the world, swaps and paces. It does not call draw() itself; open()
// hands draw() to the world's RenderSlot, which runs it inside World::step(). open_window() builds
// the window and whatever depends on its GL context, for the first opening and for a reopening
// with another sample count, while the font atlas, UI geometry and pictures are kept across both.
// finished_ goes one way: once draw(), a quit or a failed reopen sets it, the loop ends.
DeviceRunner::DeviceRunner(World& world, DeviceOptions options)
    : world_(world), options_(std::move(options)), collector_(options_.look) {
  // A screenshot shows the game, not the machine's speed.
  show_fps_ = options_.show_fps && options_.screenshot.empty();
}

DeviceRunner::~DeviceRunner() {
  // The world owns the slot and outlives the runner, and the slot's callback captures `this`, so
  // it is emptied first. slot_ is null if open() never got that far.
  if (slot_) slot_->clear();
  if (auto* p = world_.service<Platform>()) {
    p->set_clipboard_hook({});
    p->set_link_hook({});
  }
  // GL objects go while the context is alive; the window goes last.
  ui_renderer_.reset();
  scene_.reset();
  // The pump holds a reference to the window, so it is destroyed before it.
  events_.reset();
  window_.reset();
}

bool DeviceRunner::open(std::string& error) {
  if (window_) return true;
  const QualitySettings* q = world_.service<QualitySettings>();
  // The quality settings, when the world has them, overrule the sample count in the options, so
  // the first apply_quality() has no different count to reopen for.
  if (!open_window(q ? q->anti_aliasing() : options_.window.samples, error)) return false;

  // The UI system first, so that its layout (in the render step) runs before the drawing.
  ui_ = &UiSystem::of(world_);
  // The world takes ownership; slot_ is only a borrowed pointer for clearing the callback later.
  slot_ = static_cast<RenderSlot*>(&world_.add_service(std::make_unique<RenderSlot>()));
  slot_->set_draw([this](World& w) { draw(w); });

  if (auto* p = world_.service<Platform>()) {
    // A string_view need not end in a zero byte, so both hooks copy it into a std::string before
    // handing it to SDL's C calls.
    p->set_clipboard_hook([](std::string_view text) { SDL_SetClipboardText(std::string(text).c_str()); });
    p->set_link_hook([](std::string_view url) { return SDL_OpenURL(std::string(url).c_str()) == 0; });
  }
  // The frame cap counts from here, as does the elapsed time a screenshot run reports.
  next_frame_ = std::chrono::steady_clock::now();
  opened_ = next_frame_;
  return true;
}

bool DeviceRunner::open_window(int samples, std::string& error) {
  // GL objects go while their context is alive; the window goes last.
  EventPump::PauseButtonSource pause = events_ ? events_->pause_button() : std::move(pending_pause_);
  // While a pump exists its button sources are copied out, since it is destroyed just below;
  // before the first opening they come from the pending members.
  EventPump::PauseButtonSource resume = events_ ? events_->resume_button() : std::move(pending_resume_);
  ui_renderer_.reset();
  scene_.reset();
  events_.reset();
  window_.reset();
  options_.window.samples = samples;
  window_ = SdlWindow::open(options_.window, error);
  if (!window_) return false;
  scene_ = SceneRenderer::create(window_->gl(), error);
  if (!scene_) return false;
  // The atlas is loaded before the renderer that borrows it. A font that fails to load is logged
  // but does not stop the opening, so the renderer and the geometry can be given a null atlas.
  if (!atlas_) {
    std::string font_error;
    atlas_ = TextAtlas::load(options_.font_path, font_error);
    if (!atlas_) log::error("texts will not show: {}", font_error);
  }
  ui_renderer_ = UiRenderer::create(window_->gl(), atlas_.get(), error);
  if (!ui_renderer_) return false;
  if (!ui_geometry_) {
    ui_geometry_ = std::make_unique<UiGeometry>(atlas_.get());
    pictures_ = PictureFiles::load_folder(world_.data_dir() + "/sprites");
  }
  // Textures belong to the renderer and go with it, so each new renderer is given every picture
  // again, and the geometry is told the new handle for each name.
  for (const PictureFile& p : pictures_)
    ui_geometry_->add_picture(p.name, ui_renderer_->add_picture(p.picture.width, p.picture.height, p.picture.rgba.data()));
  events_ = std::make_unique<EventPump>(world_, *window_);
  if (pause) events_->set_pause_button(std::move(pause));
  if (resume) events_->set_resume_button(std::move(resume));
  quality_version_ = 0;  // everything the quality settings say applies to the new window
  return true;
}

// Before the window opens there is no pump to hold the source, so it waits in the pending member
// until open_window() makes one.
void DeviceRunner::set_pause_button(EventPump::PauseButtonSource source) {
  if (events_)
    events_->set_pause_button(std::move(source));
  else
    pending_pause_ = std::move(source);
}

void DeviceRunner::set_resume_button(EventPump::PauseButtonSource source) {
  if (events_)
    events_->set_resume_button(std::move(source));
  else
    pending_resume_ = std::move(source);
}

// Called every frame, but does work only when the settings' version differs from the last one
// applied.
void DeviceRunner::apply_quality() {
  const QualitySettings* q = world_.service<QualitySettings>();
  if (!q || q->version() == quality_version_) return;
  // This goes first because it may replace the window and the renderers; the swap interval and
  // anisotropy below must reach the new ones.
  apply_multisample(*q);
  if (!window_) return;
  // Recorded only after the multisample step, since a reopen sets quality_version_ to 0. Recording
  // it earlier would make the next frame apply everything again.
  quality_version_ = q->version();
  apply_view_distances(*q);
  collector_.set_pixel_light_count(q->pixel_light_count());
  apply_particle_budget(*q);
  apply_swap_interval(*q);
  apply_anisotropy(*q);
}

void DeviceRunner::apply_view_distances(const QualitySettings& q) {
  collector_.set_view_distances(q.fog_distance(), q.draw_distance());
}

void DeviceRunner::apply_particle_budget(const QualitySettings& q) { collector_.set_particle_budget(q.particle_count()); }

void DeviceRunner::apply_multisample(const QualitySettings& q) {
  // Compares with the count asked for, not the one obtained. If 8 were asked for and the driver
  // gave 4, comparing with the 4 would reopen the window at each settings change.
  if (q.anti_aliasing() == window_->requested_samples()) return;
  // The player may have resized or switched the window since it opened, so its present state is
  // read before open_window() destroys it, and goes into the options the new one is made from.
  const bool fullscreen = window_->fullscreen();
  int w = 0, h = 0;
  SDL_GetWindowSize(SDL_GetWindowFromID(window_->window_id()), &w, &h);
  options_.window.width = w;
  options_.window.height = h;
  options_.window.fullscreen = fullscreen;
  std::string error;
  if (open_window(q.anti_aliasing(), error)) {
    log::info("the window reopened with {} samples (asked for {})", window_->samples(), q.anti_aliasing());
    return;
  }
  log::error("the window cannot reopen with {} samples: {}; keeping none", q.anti_aliasing(), error);
  // The old window is already gone here, so a plain surface is the fallback; if that fails too,
  // there is nothing to draw on and the loop ends.
  if (!open_window(0, error)) {
    log::error("the window cannot reopen: {}", error);
    finished_ = true;
  }
}

void DeviceRunner::apply_swap_interval(const QualitySettings& q) {
  // A refused interval is logged by the window and left at the driver's.
  window_->set_swap_interval(q.vsync_count());
}

float DeviceRunner::anisotropy_for(int filtering, float driver_most) {
  switch (AnisotropicFiltering(filtering)) {
    case AnisotropicFiltering::disable: return 1;
    // At most 4: a driver limit of 16 gives 4, a limit of 2 gives 2.
    case AnisotropicFiltering::enable: return std::min(4.0f, driver_most);
    case AnisotropicFiltering::force_enable: return driver_most;
  }
  // An integer outside the enumeration matches no case and ends here, with the filter off.
  return 1;
}

void DeviceRunner::apply_anisotropy(const QualitySettings& q) {
  ui_renderer_->set_anisotropy(anisotropy_for(int(q.anisotropic_filtering()), ui_renderer_->max_anisotropy()));
}

void DeviceRunner::apply_screen() {
  const ScreenSettings* s = world_.service<ScreenSettings>();
  if (!s || s->version() == screen_version_) return;
  screen_version_ = s->version();
  // Full screen is switched before the size is set, so a windowed size is given to a window that
  // has already left full screen. In full screen the size is not applied.
  if (window_->fullscreen() != s->fullscreen()) window_->set_fullscreen(s->fullscreen());
  if (!s->fullscreen()) window_->set_size(s->width(), s->height());
  log::info("the window is now {}x{}{}", s->width(), s->height(), s->fullscreen() ? ", full screen" : "");
}

bool DeviceRunner::screenshot_due() const {
  if (options_.screenshot.empty() || shot_written_) return false;
  const Time& t = world_.time();
  // With screenshot_at at 5 and the game paused at 3 seconds, game time would never get there; the
  // second test makes the shot due once unscaled time reaches 5.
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
    // The dark copy goes first, one unit right and down, as a shadow that keeps the pale text
    // readable on a bright scene.
    ui_geometry_->add_text(fps_.text(), 15, {r.x_min + 1, r.y_min + 1, r.x_max + 1, r.y_max + 1},
                           TextAnchor::upper_left, {0, 0, 0, 0.7f});
    ui_geometry_->add_text(fps_.text(), 15, r, TextAnchor::upper_left, {0.75f, 1, 0.75f, 0.9f});
  }
  ui_renderer_->draw(*ui_geometry_, w, h);
  draw_calls_ = scene_->draw_calls() + ui_renderer_->draw_calls();

  const bool shoot = screenshot_due();
  if (capture_next_ || shoot) {
    // Pixels are read before frame() swaps, because the back buffer's contents are not defined
    // after a swap. One read serves both a requested capture and the screenshot.
    ScreenshotWriter::read(window_->gl(), w, h, capture_);
    capture_next_ = false;
  }
  // Counted before the report below, so the frame in the screenshot is included: 300 frames in 2.5
  // seconds read as 120.0 fps.
  ++frames_;
  if (shoot) {
    std::string error;
    if (ScreenshotWriter::write_png(options_.screenshot, capture_, error)) {
      // A screenshot run does not wait for the frame cap: its pace is the machine's frame rate.
      const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - opened_).count();
      log::info("screenshot of the frame at {:.2f} s written to {} ({} frames in {:.1f} s: {:.1f} fps)",
                world.time().time, options_.screenshot, frames_, secs, secs > 0 ? double(frames_) / secs : 0.0);
      shot_written_ = true;
    } else {
      log::error("screenshot not written: {}", error);
    }
    // Set even when the write failed, so it is not tried again every frame; shot_written_ stays
    // false and run() returns 1.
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
  // While suspended the pump sleeps up to 100 ms for an event, so an idle window wakes about ten
  // times a second; in play it never waits.
  events_->poll(events_->suspended() ? 100 : 0);
#endif
  if (events_->take_fps_toggle()) show_fps_ = !show_fps_;
  if (events_->take_inspector_toggle()) InspectorPanel::toggle(world_);
  if (events_->quit_requested()) return false;
  if (events_->suspended()) {
    // In the background, as a phone: no frames, no sound, the audio clock held.
    if (sound && !audio_held_) sound->set_paused(true);
    // Set with or without a sound device, so it also marks that the loop was suspended.
    audio_held_ = true;
    return true;
  }
  // Focus lost and regained within one poll never shows as suspended here, so audio_held_ stays
  // false; the pump's resumed flag still catches it.
  if (events_->take_resumed() || audio_held_) {
    world_.clock().reset();
    if (sound) sound->set_paused(false);
    audio_held_ = false;
    next_frame_ = std::chrono::steady_clock::now();
  }
  // Done before the step, because the step draws with the renderers a reopen may replace.
  apply_quality();
  if (finished_) return false;
  apply_screen();

  world_.step();

  const Platform* platform = world_.service<Platform>();
  // A quit only marks the end; the frame just drawn is still swapped onto the screen.
  if (world_.quit_requested() || (platform && platform->quit_requested())) finished_ = true;
  window_->swap();
  const auto now = std::chrono::steady_clock::now();
  fps_.frame(std::chrono::duration<double>(now.time_since_epoch()).count());

  // The frame cap. A screenshot run does not wait: it is after a frame, not a moment.
  if (options_.max_fps > 0 && options_.screenshot.empty()) {
    const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / options_.max_fps));
    // The target advances by whole periods rather than from the present moment, so a late wake-up
    // does not add up. At 60 fps the period is about 16.7 ms: a frame 10 ms late skips its sleep
    // and catches up, one over 16.7 ms late restarts the count.
    next_frame_ += period;
    if (next_frame_ < now - period)
      next_frame_ = now;  // far behind (a slow frame, a stall): start counting afresh
    else if (next_frame_ > now)
      std::this_thread::sleep_until(next_frame_);
  }
  return !finished_;
}

int DeviceRunner::run() { return run({}); }

int DeviceRunner::run(const std::function<bool()>& before_each_frame) {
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
  // Emscripten takes a plain function pointer, so the loop's lambda cannot capture and reaches its
  // state through this static. The hook is copied into it because run()'s own stack is unwound
  // when the main loop is set.
  static std::function<bool()> page_frame;
  page_frame = [this, before_each_frame] { return (!before_each_frame || before_each_frame()) && frame(); };
  emscripten_set_main_loop(
      [] {
        if (!page_frame()) emscripten_cancel_main_loop();
      },
      0, true);
#endif
  // The hook runs before frame(), so when it returns false no further frame is stepped or drawn.
  while ((!before_each_frame || before_each_frame()) && frame()) {
  }
  // Closing the window, a game quit or the hook can end the loop before the shot, which counts as
  // a failed run.
  if (!options_.screenshot.empty() && !shot_written_) {
    log::error("the run ended before the screenshot at {} s was taken", options_.screenshot_at);
    return 1;
  }
  return 0;
}

}  // namespace nr
