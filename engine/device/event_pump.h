// EventPump: turns SDL's events into the engine's input, once per frame before the world steps.
//
// - Keys go to the input state by SDL's names ("W", "Left Shift", "Z"), held keys' repeats
//   dropped; gamepad sticks, triggers and buttons go to it by SDL's game-controller names
//   ("leftx", "righttrigger", "a"). The input state's control bindings turn them into the
//   game's controls (throttle, steering, fire, ...).
// - Escape, and the gamepad's start button, do what a tap on the level's pause button does, and
//   only while that button is on screen and takes a tap there (the function set with
//   set_pause_button returns it, or null while the level has none); while the pause panel's
//   resume button is on screen instead (set_resume_button), they tap that, so Escape pauses and
//   resumes. Neither is fed as a key, so no key does what no on-screen control does.
// - The mouse wheel is fed as a tap of the keys "Wheel Up" and "Wheel Down" (pressed and released
//   in one frame, once a notch), for screens that scroll.
// - Mouse and touch go to the UI system (buttons and sliders: press, drag, release). A press
//   that lands on no widget goes to the input state's pointer instead (firing, looking), so a
//   tap on a button never also fires. Touches are also fed to the input state as touches.
// - The window's own keys: F11 and Alt+Enter toggle fullscreen, F3 the frames-per-second
//   readout. A new window size goes to the UI system's screen.
// - Focus lost or the window minimised suspends the game (every held input released); focus
//   back or the window restored resumes it. Closing the window quits.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/vec2.h"

namespace nr {

class World;
class Input;
class UiSystem;
class Button;
class SdlWindow;

class EventPump {
 public:
  using PauseButtonSource = std::function<Button*()>;

  EventPump(World& world, SdlWindow& window);
  ~EventPump();
  EventPump(const EventPump&) = delete;
  EventPump& operator=(const EventPump&) = delete;

  // Handles every event waiting; with `wait_ms` > 0 first waits that long for one to arrive.
  void poll(int wait_ms = 0);

  // A source for the active button of the world whose click handler passes the text `argument`
  // (a level's "Pause" or "Resume" button).
  static PauseButtonSource button_saying(World& world, std::string argument);
  void set_pause_button(PauseButtonSource source) { pause_button_ = std::move(source); }
  void set_resume_button(PauseButtonSource source) { resume_button_ = std::move(source); }
  const PauseButtonSource& pause_button() const { return pause_button_; }
  const PauseButtonSource& resume_button() const { return resume_button_; }
  // What Escape does: a tap on the pause button when it is on screen and takes taps, else one on
  // the resume button when that is. True when one was pressed.
  bool press_pause();
  // The back key's tap (Escape, a phone's back): the pause button when a player could tap it,
  // else the resume button; false when neither takes it. Session scripts go the same way.
  static bool back_key(UiSystem& ui, const PauseButtonSource& pause, const PauseButtonSource& resume);

  bool quit_requested() const { return quit_; }
  bool suspended() const { return suspended_; }
  // Set when focus returns; the runner clears it once it has reset its clock.
  bool take_resumed() { bool r = resumed_; resumed_ = false; return r; }
  bool take_fps_toggle() { bool r = fps_toggle_; fps_toggle_ = false; return r; }
  bool take_inspector_toggle() { bool r = inspector_toggle_; inspector_toggle_ = false; return r; }
  void set_suspended(bool on);

 private:
  void key(const void* event, bool down);
  void pointer_down(Vec2 p);
  void pointer_move(Vec2 p);
  void pointer_up(Vec2 p);
  void screen_resized();
  // Taps `b` when it is on screen and a tap at its centre reaches it.
  void open_accelerometer();

  World& world_;
  SdlWindow& window_;
  Input* input_ = nullptr;
  UiSystem* ui_ = nullptr;
  PauseButtonSource pause_button_;
  PauseButtonSource resume_button_;
  std::vector<void*> pads_;  // SDL_GameController handles
  int64_t primary_finger_ = -1;
  bool pointer_to_input_ = false;  // the press went to the input state, not a widget
  bool quit_ = false;
  bool suspended_ = false;
  bool resumed_ = false;
  bool fps_toggle_ = false;
  bool inspector_toggle_ = false;
  bool pads_up_ = false;
  bool mouse_finger_ = false;      // the left button is held and fed as a finger
  bool sensors_up_ = false;
  void* accelerometer_ = nullptr;  // SDL_Sensor
  int32_t accelerometer_id_ = -1;
};

}  // namespace nr
