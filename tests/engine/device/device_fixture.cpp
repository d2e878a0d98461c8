// DeviceFixture: posting SDL events.
#include "device_fixture.h"

#include <SDL.h>

namespace nr::test {

// Each helper fills a zeroed SDL event, addresses it to the runner's window and pushes it on SDL's
// queue, which copies it, so the local may go out of scope. `runner` is null until open() is
// called, so a test must open the window first.
void DeviceFixture::mouse_button(bool down, Vec2 p) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = runner->window()->window_id();
  e.button.which = 0;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = int(p.x);
  e.button.y = int(p.y);
  SDL_PushEvent(&e);
}

void DeviceFixture::mouse_move(Vec2 p) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = runner->window()->window_id();
  e.motion.which = 0;
  e.motion.x = int(p.x);
  e.motion.y = int(p.y);
  SDL_PushEvent(&e);
}

void DeviceFixture::key(int sym, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = runner->window()->window_id();
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = sym;
  // Derived from the keycode through SDL's current keyboard layout, so tests need only name the
  // key.
  e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
  SDL_PushEvent(&e);
}

void DeviceFixture::window_event(int what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = runner->window()->window_id();
  e.window.event = Uint8(what);
  SDL_PushEvent(&e);
}

}  // namespace nr::test
