// EventPump: SDL events to input, widgets and the window's state.
#include "engine/device/event_pump.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/device/sdl_window.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"

namespace nr {

namespace {

// Drains SDL's event queue in poll() and turns events into calls on the world's Input, calls on
// the UI system, or flags that the frame loop reads afterwards. The mouse and the first finger
// share one pointer path: pointer_down() chooses between widget and input state, and
// pointer_to_input_ remembers the choice so that pointer_up() ends the press where it began. The
// world may have no Input, so input_ is checked before each use. Subsystems started in the
// constructor are shut down in the destructor only if they came up, and set_suspended() lets go of
// whatever is held when focus leaves.
float axis_value(Sint16 v, bool trigger) {
  float f = std::clamp(float(v) / 32767.0f, -1.0f, 1.0f);
  return trigger ? std::max(f, 0.0f) : f;
}

}  // namespace

EventPump::EventPump(World& world, SdlWindow& window) : world_(world), window_(window) {
  input_ = world.service<Input>();
  ui_ = &UiSystem::of(world);
  // Gamepads are welcome but not needed: a machine without the subsystem plays by keyboard.
  pads_up_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!pads_up_) log::info("no gamepad support: {}", SDL_GetError());
  open_accelerometer();
  // SDL reports only later changes of size, so the UI system is given the starting size here.
  screen_resized();
}

void EventPump::open_accelerometer() {
  // A phone has one; a desktop usually has none and steers its tilt scheme by pad or mouse.
  sensors_up_ = SDL_InitSubSystem(SDL_INIT_SENSOR) == 0;
  if (!sensors_up_) return;
  // Takes the first accelerometer that opens and passes over any that fail. The loop index is a
  // device index, while sensor events carry an instance id, so that id is kept for poll() to
  // compare.
  for (int i = 0; i < SDL_NumSensors(); ++i) {
    if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
    if (SDL_Sensor* s = SDL_SensorOpen(i)) {
      accelerometer_ = s;
      accelerometer_id_ = SDL_SensorGetInstanceID(s);
      log::info("tilt steering from the accelerometer \"{}\"", SDL_SensorGetName(s) ? SDL_SensorGetName(s) : "");
      break;
    }
  }
}

EventPump::~EventPump() {
  // Handles are closed before their subsystem quits. SDL counts subsystem starts, so each quit
  // must match a start that succeeded.
  if (accelerometer_) SDL_SensorClose(static_cast<SDL_Sensor*>(accelerometer_));
  if (sensors_up_) SDL_QuitSubSystem(SDL_INIT_SENSOR);
  for (void* p : pads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(p));
  if (pads_up_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void EventPump::screen_resized() {
  int w = 0, h = 0;
  window_.drawable_size(w, h);
  ui_->set_screen_size({float(w), float(h)});
}

void EventPump::set_suspended(bool on) {
  // Losing focus and being minimised can both be reported for one departure; the second report
  // changes nothing, and resumed_ is set only on a real return.
  if (on == suspended_) return;
  suspended_ = on;
  if (on) {
    // Nothing stays held while the player is away.
    if (input_) input_->release_all();
    // The press is ended a million units off the screen, where no widget lies under the release.
    if (ui_->pressed()) ui_->pointer_up({-1e6f, -1e6f});
    pointer_to_input_ = false;
    // The finger's own lift, arriving later, no longer matches and is not taken for a pointer
    // release, and the next finger down can become the primary one.
    primary_finger_ = -1;
    mouse_finger_ = false;
  } else {
    resumed_ = true;
  }
}

// The returned function looks the button up afresh at every call, so it holds no pointer that a
// level change could leave dangling. It does keep a reference to the world, which must outlive it.
// The first matching button wins; null means there is none.
EventPump::PauseButtonSource EventPump::button_saying(World& world, std::string argument) {
  return [&world, argument = std::move(argument)]() -> Button* {
    for (Button* b : world.find_objects_of_type<Button>())
      for (const EventHandler& h : b->on_click().entries())
        if (h.argument.kind == ArgKind::string && h.argument.s == argument) return b;
    return nullptr;
  };
}

bool EventPump::press_pause() { return back_key(*ui_, pause_button_, resume_button_); }

// Tries pause first, then resume, and stops at the first that takes the tap, so one press cannot
// pause and resume together. An empty source or a null button is passed over.
bool EventPump::back_key(UiSystem& ui, const PauseButtonSource& pause, const PauseButtonSource& resume) {
  // On screen and taking a tap at its centre: not covered by a briefing, a result panel or an
  // offer, and interactable.
  for (const PauseButtonSource* source : {&pause, &resume})
    if (Button* b = *source ? (*source)() : nullptr; b && ui.tap(*b)) return true;
  return false;
}

void EventPump::pointer_down(Vec2 p) {
  // The position is updated before the press, so the input state never sees a press at the old
  // place.
  if (input_) input_->move_pointer(p.x, p.y);
  // The test asks for a graphic, not a button, so a plain panel also keeps the press from the game
  // beneath it.
  if (ui_->hit_test(p).graphic) {
    ui_->pointer_down(p);
    pointer_to_input_ = false;
  } else {
    if (input_) input_->press_pointer();
    pointer_to_input_ = true;
  }
}

// Moves go to both sides whatever the press landed on: the game follows the pointer while the UI
// system handles drags.
void EventPump::pointer_move(Vec2 p) {
  if (input_) input_->move_pointer(p.x, p.y);
  ui_->pointer_move(p);
}

void EventPump::pointer_up(Vec2 p) {
  if (input_) input_->move_pointer(p.x, p.y);
  // The release follows the press, not what lies under the pointer now. A press on the open scene
  // that is let go over a button releases the input pointer and never reaches the UI system.
  if (pointer_to_input_) {
    if (input_) input_->release_pointer();
    pointer_to_input_ = false;
  } else {
    ui_->pointer_up(p);
  }
}

// The event comes as a void pointer so that the header needs no SDL types.
void EventPump::key(const void* ev, bool down) {
  const auto& k = *static_cast<const SDL_KeyboardEvent*>(ev);
  // Without this a held F11 would keep switching full screen, and a held key would be pressed
  // again and again.
  if (k.repeat) return;
  const SDL_Keycode sym = k.keysym.sym;
  if (sym == SDLK_F11 || (sym == SDLK_RETURN && (k.keysym.mod & KMOD_ALT))) {
    if (down) window_.toggle_fullscreen();
    // The release is swallowed as well as the press, so the window's own keys do not reach the
    // input state; the keys below do the same.
    return;
  }
  if (sym == SDLK_F3) {
    if (down) fps_toggle_ = true;
    return;
  }
  if (sym == SDLK_F1) {
    if (down) inspector_toggle_ = true;
    return;
  }
  if (sym == SDLK_ESCAPE || sym == SDLK_AC_BACK) {
    if (down) press_pause();
    return;
  }
  const char* name = SDL_GetKeyName(sym);
  // SDL gives an empty string, not null, for a key without a name, so both are checked.
  if (!input_ || !name || !*name) return;
  if (down)
    input_->press_key(name);
  else
    input_->release_key(name);
}

void EventPump::poll(int wait_ms) {
  SDL_Event e;
  // With a wait, SDL returns 0 if the time runs out; the loop is then skipped and poll() returns
  // having done nothing.
  bool have = wait_ms > 0 ? SDL_WaitEventTimeout(&e, wait_ms) != 0 : SDL_PollEvent(&e) != 0;
  while (have) {
    switch (e.type) {
      case SDL_QUIT: quit_ = true; break;
      case SDL_WINDOWEVENT:
        if (e.window.windowID != window_.window_id()) break;
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
          case SDL_WINDOWEVENT_MINIMIZED: set_suspended(true); break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
          case SDL_WINDOWEVENT_RESTORED: set_suspended(false); break;
          case SDL_WINDOWEVENT_SIZE_CHANGED: screen_resized(); break;
          default: break;
        }
        break;
      case SDL_KEYDOWN: key(&e.key, true); break;
      case SDL_KEYUP: key(&e.key, false); break;
      case SDL_MOUSEMOTION:
        // SDL also makes mouse events out of touches and marks them with this id. Skipping them
        // here and at the buttons keeps one touch from being handled twice.
        if (e.motion.which != SDL_TOUCH_MOUSEID) {
          pointer_move({float(e.motion.x), float(e.motion.y)});
          if (mouse_finger_ && input_) input_->touch_move(Input::kMouseTouch, float(e.motion.x), float(e.motion.y));
        }
        break;
      // The held left button is also a finger, for the on-screen controls (pedals, wheel).
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
          pointer_down({float(e.button.x), float(e.button.y)});
          if (input_ && !mouse_finger_) input_->touch_begin(Input::kMouseTouch, float(e.button.x), float(e.button.y));
          mouse_finger_ = true;
        }
        // The right button is a key to the controls (aiming down the sights).
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_RIGHT && input_)
          input_->press_key("Mouse Right");
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
          pointer_up({float(e.button.x), float(e.button.y)});
          // After a suspension mouse_finger_ is already false, so a late button release ends no
          // touch.
          if (input_ && mouse_finger_) input_->touch_end(Input::kMouseTouch, float(e.button.x), float(e.button.y));
          mouse_finger_ = false;
        }
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_RIGHT && input_)
          input_->release_key("Mouse Right");
        break;
      // The phone's accelerometer: the sideways tilt in g, as the "Tilt" control (landscape,
      // held with the top of the phone to the left; tilting the right side down reads positive).
      case SDL_SENSORUPDATE:
        // The reading is in metres per second squared: -4.9 on this axis becomes about 0.5, and
        // anything beyond one g is clamped to 1 or -1. Other sensors' events are dropped by id.
        if (input_ && e.sensor.which == accelerometer_id_)
          input_->set_control("Tilt", std::clamp(-e.sensor.data[1] / SDL_STANDARD_GRAVITY, -1.0f, 1.0f));
        break;
      case SDL_MOUSEWHEEL:
        // A y of 0 is a purely sideways scroll. The name below comes from comparing two flags: y =
        // 1 in the normal direction gives "Wheel Up", while y = 1 flipped, or y = -1 in the normal
        // direction, gives "Wheel Down".
        if (input_ && e.wheel.y != 0) {
          // A tap of a key per notch: the input state shows its edge for this frame.
          const char* key = (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) == (e.wheel.y > 0) ? "Wheel Down" : "Wheel Up";
          input_->press_key(key);
          input_->release_key(key);
        }
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        int w = 0, h = 0;
        window_.drawable_size(w, h);
        // SDL gives finger positions as fractions of the window, so 0.5 across a drawable 1920
        // wide becomes 960.
        const Vec2 p{e.tfinger.x * float(w), e.tfinger.y * float(h)};
        // The low 31 bits fit an int and are never negative; the primary finger is still compared
        // by its full id.
        const int id = int(e.tfinger.fingerId & 0x7fffffff);
        // One finger at a time drives the pointer, and the others are fed only as touches. When
        // the primary lifts, a finger already down does not take over; the next one to land does.
        const bool primary_free = primary_finger_ < 0;
        if (e.type == SDL_FINGERDOWN) {
          if (input_) input_->touch_begin(id, p.x, p.y);
          if (primary_free) {
            primary_finger_ = e.tfinger.fingerId;
            pointer_down(p);
          }
        } else if (e.type == SDL_FINGERMOTION) {
          if (input_) input_->touch_move(id, p.x, p.y);
          if (e.tfinger.fingerId == primary_finger_) pointer_move(p);
        } else {
          if (input_) input_->touch_end(id, p.x, p.y);
          if (e.tfinger.fingerId == primary_finger_) {
            primary_finger_ = -1;
            pointer_up(p);
          }
        }
        break;
      }
      case SDL_CONTROLLERDEVICEADDED:
        // SDL also sends this event for pads plugged in before the start, so no separate scan is
        // needed. Here `which` is a device index, but on removal it is an instance id, hence the
        // lookup through the joystick below.
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) pads_.push_back(pad);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        for (size_t i = 0; i < pads_.size(); ++i) {
          auto* pad = static_cast<SDL_GameController*>(pads_[i]);
          if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) != e.cdevice.which) continue;
          SDL_GameControllerClose(pad);
          pads_.erase(pads_.begin() + long(i));
          // A pad pulled out mid-drive lets go of everything it held.
          if (input_) {
            // What the pad was holding is not recorded, so every axis is zeroed and every button
            // released by name.
            for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a)
              if (const char* n = SDL_GameControllerGetStringForAxis(SDL_GameControllerAxis(a))) input_->set_pad_axis(n, 0);
            for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
              if (const char* n = SDL_GameControllerGetStringForButton(SDL_GameControllerButton(b)))
                input_->release_pad_button(n);
          }
          // The erase has shifted the list, so the search stops here rather than going on with a
          // stale index.
          break;
        }
        break;
      case SDL_CONTROLLERAXISMOTION: {
        const auto axis = SDL_GameControllerAxis(e.caxis.axis);
        const char* name = SDL_GameControllerGetStringForAxis(axis);
        const bool trigger = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        // Sticks are scaled to -1 to 1, and the clamp matters at the low end: -32768 / 32767 is
        // slightly below -1. Triggers are held to 0 to 1.
        if (input_ && name) input_->set_pad_axis(name, axis_value(e.caxis.value, trigger));
        break;
      }
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: {
        const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        // Start acts on the press alone, and both its press and its release stop here, so the game
        // cannot bind it.
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_START) {
          if (down) press_pause();
          break;
        }
        const char* name = SDL_GameControllerGetStringForButton(SDL_GameControllerButton(e.cbutton.button));
        if (!input_ || !name) break;
        if (down)
          input_->press_pad_button(name);
        else
          input_->release_pad_button(name);
        break;
      }
      default: break;
    }
    // Goes on until the queue is empty, so the coming step sees all the input that has arrived.
    have = SDL_PollEvent(&e) != 0;
  }
}

}  // namespace nr
