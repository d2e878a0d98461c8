// SdlWindow: SDL video, the window and the GLES 3.0 context.
#include "engine/device/sdl_window.h"

#include <SDL.h>

// Keeps the header to types and constants, since GL functions are called through the GlApi table.
#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

#include "engine/log/log.h"

namespace nr {

namespace {
// The header holds the window as void*, so that its users need not include SDL.
SDL_Window* win(void* w) { return static_cast<SDL_Window*>(w); }

// The counts to try for a request, most first.
int lower_samples(int samples) { return samples > 4 ? 4 : samples > 2 ? 2 : 0; }
}  // namespace

// Each step is recorded in `w` as soon as it succeeds, so a later failure can return null and
// leave the clean-up to the destructor.
std::unique_ptr<SdlWindow> SdlWindow::open(const WindowOptions& o, std::string& error) {
  std::unique_ptr<SdlWindow> w(new SdlWindow());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot start SDL video: ") + SDL_GetError();
    return nullptr;
  }
  w->video_up_ = true;
  w->driver_ = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  w->offscreen_ = w->driver_ == "offscreen";
  const int width = o.width > 0 ? o.width : 1280, height = o.height > 0 ? o.height : 720;
  Uint32 flags = SDL_WINDOW_OPENGL;
  if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
  w->requested_samples_ = o.samples;
  // Rounds the request up to a count the retry loop knows: 1 becomes 2, 3 becomes 4, 5 or more
  // becomes 8, and zero or less means none.
  int samples = o.samples > 4 ? 8 : o.samples > 2 ? 4 : o.samples > 0 ? 2 : 0;
  SDL_Window* sw = nullptr;
  // The attributes shape the window's pixel format, so they must be set before the window is
  // created, and again for each try. A request for 8 goes through 8, 4, 2 and 0; a failure at 0
  // ends the loop with `sw` null.
  for (;;) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    sw = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (sw || samples == 0) break;
    log::warn("the video driver has no surface with {} samples ({}); trying {}", samples, SDL_GetError(),
              lower_samples(samples));
    samples = lower_samples(samples);
  }
  if (!sw) {
    error = std::string("cannot open the window: ") + SDL_GetError();
    return nullptr;
  }
  w->window_ = sw;
  w->window_id_ = SDL_GetWindowID(sw);
  SDL_SetWindowMinimumSize(sw, 320, 180);
  // SDL also makes the new context current, which the entry point loading, the GL_SAMPLES query
  // and the swap interval below depend on.
  w->context_ = SDL_GL_CreateContext(sw);
  if (!w->context_) {
    error = std::string("cannot make an OpenGL ES 3.0 context: ") + SDL_GetError();
    return nullptr;
  }
  std::string missing;
  if (!w->gl_.load(missing)) {
    error = "the OpenGL ES context lacks " + missing;
    return nullptr;
  }
  GLint got = 0;
  w->gl_.GetIntegerv(GL_SAMPLES, &got);
  w->samples_ = got;
  // Compares with the caller's own number, not the rounded one: asking for 3 and getting 4 is
  // logged.
  if (got != o.samples) log::info("asked for {} samples, the window's surface has {}", o.samples, got);
  // The result is not checked, so a driver that refuses vsync does not stop the window from
  // opening.
  w->set_vsync(o.vsync);
  if (o.fullscreen) w->set_fullscreen(true);
  log::info("window {}x{} on the {} video driver, {} samples, {}", width, height, w->driver_, w->samples_,
            w->gl_.describe());
  return w;
}

// Tears down in reverse order of creation: the context, the window it draws to, then the video
// subsystem. Each test covers an open() that stopped early.
SdlWindow::~SdlWindow() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(win(window_));
  if (video_up_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Neither size is ever below 1, so callers can divide by them, for an aspect ratio for instance.
void SdlWindow::drawable_size(int& width, int& height) const {
  SDL_GL_GetDrawableSize(win(window_), &width, &height);
  if (width <= 0) width = 1;
  if (height <= 0) height = 1;
}

void SdlWindow::set_size(int width, int height) { SDL_SetWindowSize(win(window_), width, height); }

void SdlWindow::swap() {
  // Without a display a swap presents nothing and need not wait for the frame; finishing it here
  // keeps the loop paced by the real cost of each frame, as a display's swap would.
  if (offscreen_) gl_.Finish();
  SDL_GL_SwapWindow(win(window_));
}

// `fullscreen_` changes only when SDL agrees, so after a refusal toggle_fullscreen() asks for the
// same change again.
void SdlWindow::set_fullscreen(bool on) {
  if (SDL_SetWindowFullscreen(win(window_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
    fullscreen_ = on;
  else
    log::warn("the window cannot go {}: {}", on ? "fullscreen" : "back to a window", SDL_GetError());
}

// The interval belongs to the current GL context, so one must be current. Plain sync is tried only
// if adaptive sync is refused.
bool SdlWindow::set_vsync(bool on) {
  // Adaptive sync first (a late frame tears rather than waits a whole refresh), then plain.
  if (on) return SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
  return SDL_GL_SetSwapInterval(0) == 0;
}

bool SdlWindow::set_swap_interval(int interval) {
  if (SDL_GL_SetSwapInterval(interval) == 0) return true;
  // swap_interval() is read after the refusal, so the log shows what is really in force.
  log::warn("the video driver refuses a swap interval of {} ({}); it stays {}", interval, SDL_GetError(),
            swap_interval());
  return false;
}

int SdlWindow::swap_interval() const {
  // Adaptive sync (-1) waits for every refresh as 1 does.
  const int i = SDL_GL_GetSwapInterval();
  // This also makes vsync() true under adaptive sync.
  return i < 0 ? 1 : i;
}

}  // namespace nr
