// Input: the state of keys, pointer, touches and gamepad as the game reads it each frame, the
// game's named controls ("Throttle", "Steer", "Fire", ...) mapped onto them, and recorded logs
// that replay a play-through frame by frame.
//
// Rules:
// - Feeding. The device layer (SDL), scripts and on-screen controls call the feed functions
//   (press_key, move_pointer, touch_begin, set_pad_axis, set_control, ...) at any time. Every
//   event waits for the next frame's input step (frame_start, or advance() where no world runs)
//   and is applied there, in the order fed, stamped with that frame. So all components of a
//   frame see one state, and a control pressed by a button's click counts from the next frame,
//   as the common engine's virtual buttons do.
// - Edges. "Down this frame" and "up this frame" hold for exactly the frame whose input step
//   applied the press or release. A press and release fed between two frames (a tap quicker than
//   a frame) show both edges in that frame with the key no longer held; a control sees such a tap
//   as held for that one frame. A press of a key already held (key repeat) is no new edge.
// - Names. Keys and gamepad axes and buttons are named as the device layer names them ("Z",
//   "Space", "Left Shift"; SDL's "leftx", "a", "dpup"), compared without regard to ASCII case.
//   Control names are the game's and compared exactly. Reading a name never allocates; a name
//   never fed reads as up / 0.
// - Touches. A touch begins, moves, stays (stationary) and ends or is cancelled; it is listed
//   for the frame of its end and gone the frame after. A touch that begins and ends between two
//   frames is listed as began in one frame and ended in the next, so no tap is lost. Several
//   fingers are live at once (steering and pedals together). The window also feeds its left
//   mouse button, while held, as one more finger (kMouseTouch), so on-screen controls that read
//   fingers work with the mouse the same way; the pointer goes on as before.
// - Controls. A control has any number of bindings (keys, gamepad axes and buttons, the pointer)
//   and a value set directly by on-screen controls and scripts (set_control). Its axis value is
//   the strongest (largest magnitude) of: the sum of its held digital sources (keys, gamepad
//   buttons, pointer; Left -1 and Right +1 together give 0), each bound gamepad axis after its
//   dead zone and scale, and the direct value; clamped to [-1, 1]. It is held as a button while
//   any digital source is held (or tapped this frame), any bound axis or the direct value is at
//   0.5 or more in magnitude, or the direct value rose past 0.5 this frame. Bindings are
//   configuration, not input: they are not recorded.
// - Bad values. A NaN or infinite axis, control or pointer value never reaches the game: axis and
//   control values become 0 and a pointer or touch event with such a position is dropped, each
//   with a warning. Axis and control values are clamped to [-1, 1]. An empty name, or one with
//   control characters, is dropped with a warning.
// - Recording and replay. start_recording() stamps every event applied from the next frame on
//   (frame 0) and begins the log with the state held at that moment ("start" lines). play(log)
//   resets the state to the log's start, then applies the log's events at the same frames from
//   the next frame on, ignoring live input until the log's last event has been applied: the
//   replay shows the same states frame by frame (with the same bindings). A tap in the very frame
//   before a recording began is the one thing a log does not carry.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/service.h"
#include "engine/input/binding.h"
#include "engine/input/input_log.h"
#include "engine/input/name_table.h"

namespace nr {

struct ScreenPoint {
  float x = 0, y = 0;  // pixels of the window, from its top-left corner
  bool operator==(const ScreenPoint&) const = default;
};

class Input : public Service {
 public:
  enum class TouchPhase { began, moved, stationary, ended, canceled };
  struct Touch {
    int id = 0;
    ScreenPoint position;
    TouchPhase phase = TouchPhase::began;
    bool operator==(const Touch&) const = default;
  };
  // A control resolved once (at load or first use), so per-frame reads index an array.
  struct ControlId {
    int index = -1;
    bool valid() const { return index >= 0; }
  };

  // The id of the finger the window's held left mouse button is fed as.
  static constexpr int kMouseTouch = -1;

  Input();

  const char* service_name() const override { return "input"; }
  void frame_start(World&) override { advance(); }
  // The input step: this frame's edges, from the events fed since the last one.
  void advance();
  int64_t frame() const { return frame_; }  // input steps taken so far

  // Feeding (device layer, scripts, on-screen controls)
  void press_key(std::string_view name);
  void release_key(std::string_view name);
  void move_pointer(float x, float y);
  void press_pointer();
  void release_pointer();
  void touch_begin(int id, float x, float y);
  void touch_move(int id, float x, float y);
  void touch_end(int id, float x, float y);
  void touch_cancel(int id);
  void set_pad_axis(std::string_view name, float value);
  void press_pad_button(std::string_view name);
  void release_pad_button(std::string_view name);
  void set_control(std::string_view name, float value);
  // The window lost focus: every held key, button and touch is released, axes return to 0.
  void release_all();

  // Keys
  bool key(std::string_view name) const;  // held
  bool key_down(std::string_view name) const;
  bool key_up(std::string_view name) const;

  // Pointer (mouse, or the device layer's primary touch)
  ScreenPoint pointer_position() const { return pointer_pos_; }
  ScreenPoint pointer_delta() const { return {pointer_pos_.x - pointer_prev_.x, pointer_pos_.y - pointer_prev_.y}; }
  bool pointer_held() const { return pointer_.held; }
  bool pointer_down() const { return pointer_.down; }
  bool pointer_up() const { return pointer_.up; }

  // Touches of this frame, in the order they began
  const std::vector<Touch>& touches() const { return touch_list_; }
  const Touch* touch(int id) const;  // the live (or just ended) touch with that id, or null

  // Gamepad
  float pad_axis(std::string_view name) const;
  bool pad_button(std::string_view name) const;
  bool pad_button_down(std::string_view name) const;
  bool pad_button_up(std::string_view name) const;

  // Controls
  ControlId control(std::string_view name);  // makes the control when it is new
  ControlId find_control(std::string_view name) const;
  void bind(std::string_view control, const Binding& binding);
  void unbind(std::string_view control);  // drops its bindings; a direct value stays
  const std::vector<Binding>& bindings(std::string_view control) const;
  // The desktop defaults for the game's controls (keyboard, mouse and a standard gamepad).
  void bind_defaults();

  float axis(std::string_view name) const { return axis(find_control(name)); }
  bool button(std::string_view name) const { return button(find_control(name)); }
  bool button_down(std::string_view name) const { return button_down(find_control(name)); }
  bool button_up(std::string_view name) const { return button_up(find_control(name)); }
  float axis(ControlId c) const { return c.valid() ? controls_[size_t(c.index)].value : 0.0f; }
  bool button(ControlId c) const { return c.valid() && controls_[size_t(c.index)].held; }
  bool button_down(ControlId c) const { return c.valid() && controls_[size_t(c.index)].down; }
  bool button_up(ControlId c) const { return c.valid() && controls_[size_t(c.index)].up; }

  // Recording and replay
  void start_recording();
  InputLog stop_recording();
  bool recording() const { return recording_; }
  const InputLog& recorded() const { return log_; }
  void play(InputLog log);
  void stop_playing();
  bool playing() const { return playing_; }

 private:
  struct Edge {
    bool held = false, down = false, up = false;
  };
  // A fed event, with its name already turned into an index.
  struct Event {
    InputEventKind kind;
    int index = 0;  // key, axis, button or control index; touch id
    float x = 0, y = 0;
    bool release_all = false;  // release_all(): turned into single releases when applied
  };
  struct TouchSlot {
    Touch touch;
    bool end_pending = false;  // began and ended before one frame saw it
    TouchPhase pending_phase = TouchPhase::ended;
  };
  struct BoundSource {
    Binding::Source source;
    int index;  // key, axis or button index
    float scale, dead_zone;
  };
  struct Control {
    std::string name;
    std::vector<Binding> bindings;
    std::vector<BoundSource> sources;
    float direct = 0;
    bool direct_rose = false;
    float value = 0;
    bool held = false, down = false, up = false;
  };

  void feed(Event e);
  bool accept_name(std::string_view name, const char* what) const;
  void apply(const Event& e);
  void clear_edges();
  void update_controls();
  void reset_state();
  void record(const Event& e);
  InputEvent to_log_event(const Event& e, int64_t frame) const;
  bool from_log_event(const InputEvent& in, Event& out);
  TouchSlot* live_touch(int id);
  void rebuild_touch_list();
  Control& control_at(ControlId c) { return controls_[size_t(c.index)]; }

  int64_t frame_ = 0;
  std::vector<Event> pending_;
  std::vector<Event> applying_;  // reused every frame

  NameTable key_names_{true};
  std::vector<Edge> keys_;
  NameTable pad_axis_names_{true};
  std::vector<float> pad_axes_;
  NameTable pad_button_names_{true};
  std::vector<Edge> pad_buttons_;
  Edge pointer_;
  ScreenPoint pointer_pos_, pointer_prev_;
  std::vector<TouchSlot> touches_;
  std::vector<Touch> touch_list_;
  NameTable control_names_{false};
  std::vector<Control> controls_;

  bool recording_ = false;
  int64_t record_base_ = 0;
  InputLog log_;

  bool playing_ = false;
  int64_t play_base_ = 0;
  std::vector<std::pair<int64_t, Event>> playback_;
  size_t play_cursor_ = 0;
  bool warned_live_during_play_ = false;
};

}  // namespace nr
