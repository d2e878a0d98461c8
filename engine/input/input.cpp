// Input: feeding, the input step, controls, and recording and replay of the event log.
// Sections: Feeding · The input step · Reading · Controls (and the default bindings) ·
// Recording and replay.
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/log/log.h"

namespace nr {

namespace {

// Compared with >= against magnitudes, so -0.5 counts as pressed just as +0.5 does. Bound axes and
// direct values share it.
constexpr float kPressThreshold = 0.5f;

// The finite check has to come before the clamp: std::clamp hands a NaN straight back, and it
// would turn an infinity into a full 1 instead of 0.
float sanitize(float v, std::string_view what, std::string_view name) {
  if (!std::isfinite(v)) {
    log::warn("input: {} '{}' got a value that is not a number; it reads 0", what, name);
    return 0.0f;
  }
  return std::clamp(v, -1.0f, 1.0f);
}

// On equal magnitudes the first argument wins, so stronger(0.5, -0.5) is 0.5. The order of the
// calls in update_controls therefore settles ties: axes first, then the digital sum, then the
// direct value.
float stronger(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }

// Keeps a state array long enough for an index just interned: index 5 in an array of 3 makes it 6
// long, with new entries at rest. Each intern of a key, axis or button name is followed by this
// call, which is why apply, update_controls and the readers index without a bounds check.
template <class V>
void grow_to(V& v, int index) {
  if (v.size() <= size_t(index)) v.resize(size_t(index) + 1);
}

// bindings() returns a reference, so an unknown control needs an empty list that outlives the
// call.
const std::vector<Binding> kNoBindings;

}  // namespace

Input::Input() = default;

// ---------------------------------------------------------------------------------------------
// Feeding

bool Input::accept_name(std::string_view name, const char* what) const {
  // The cast matters where char is signed: bytes of a UTF-8 name from 0x80 up would be negative
  // there, compare below 0x20 and get the name refused.
  bool ok = !name.empty();
  for (char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ok = false;
  if (!ok) log::warn("input: a {} with an empty or unprintable name is ignored", what);
  return ok;
}

// Every feed function but release_all ends here. Nothing changes state yet: the event only joins
// pending_, which the next advance takes over. During a replay it is dropped, not kept for later,
// and the message appears once per replay because play resets the flag.
void Input::feed(Event e) {
  if (playing_) {
    if (!warned_live_during_play_) log::info("input: live input is ignored while a recorded log plays");
    warned_live_during_play_ = true;
    return;
  }
  pending_.push_back(e);
}

void Input::press_key(std::string_view name) {
  if (!accept_name(name, "key")) return;
  // The name becomes an index at feed time, so the queued event carries no string and apply needs
  // no lookup. The array must grow before the event is queued, since apply indexes it directly.
  int i = key_names_.intern(name);
  grow_to(keys_, i);
  feed({InputEventKind::key_down, i});
}

void Input::release_key(std::string_view name) {
  if (!accept_name(name, "key")) return;
  int i = key_names_.intern(name);
  grow_to(keys_, i);
  feed({InputEventKind::key_up, i});
}

void Input::move_pointer(float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) {
    log::warn("input: a pointer move to a position that is not a number is ignored");
    return;
  }
  feed({InputEventKind::pointer_move, 0, x, y});
}

void Input::press_pointer() { feed({InputEventKind::pointer_down}); }
void Input::release_pointer() { feed({InputEventKind::pointer_up}); }

void Input::touch_begin(int id, float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) {
    log::warn("input: touch {} at a position that is not a number is ignored", id);
    return;
  }
  feed({InputEventKind::touch_begin, id, x, y});
}

void Input::touch_move(int id, float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) {
    log::warn("input: touch {} at a position that is not a number is ignored", id);
    return;
  }
  feed({InputEventKind::touch_move, id, x, y});
}

void Input::touch_end(int id, float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) {
    // The touch must still end, or it would stay held for good.
    log::warn("input: touch {} ended at a position that is not a number; it is cancelled", id);
    feed({InputEventKind::touch_cancel, id});
    return;
  }
  feed({InputEventKind::touch_end, id, x, y});
}

// The touch keeps its last position, because apply copies a position only for touch_end.
void Input::touch_cancel(int id) { feed({InputEventKind::touch_cancel, id}); }

void Input::set_pad_axis(std::string_view name, float value) {
  if (!accept_name(name, "gamepad axis")) return;
  int i = pad_axis_names_.intern(name);
  grow_to(pad_axes_, i);
  feed({InputEventKind::pad_axis, i, sanitize(value, "gamepad axis", name)});
}

void Input::press_pad_button(std::string_view name) {
  if (!accept_name(name, "gamepad button")) return;
  int i = pad_button_names_.intern(name);
  grow_to(pad_buttons_, i);
  feed({InputEventKind::pad_down, i});
}

void Input::release_pad_button(std::string_view name) {
  if (!accept_name(name, "gamepad button")) return;
  int i = pad_button_names_.intern(name);
  grow_to(pad_buttons_, i);
  feed({InputEventKind::pad_up, i});
}

void Input::set_control(std::string_view name, float value) {
  if (!accept_name(name, "control")) return;
  // Creates the control when the name is new, so a script may set one that has no bindings at all.
  ControlId c = control(name);
  feed({InputEventKind::control, c.index, sanitize(value, "control", name)});
}

void Input::release_all() {
  // Queued like any event, so presses fed before it are released too; it turns into single
  // releases when applied, and those are what a recording keeps.
  if (playing_) return;
  // The kind is only a filler: apply looks at the release_all flag first and never reads the kind
  // of such an event.
  Event e{InputEventKind::key_up};
  e.release_all = true;
  pending_.push_back(e);
}

// ---------------------------------------------------------------------------------------------
// The input step

void Input::clear_edges() {
  // Only the edges go; held stays, as it describes a state and not a moment. The controls' own
  // down and up need no clearing here because update_controls works them out anew each time.
  for (Edge& k : keys_) k.down = k.up = false;
  for (Edge& b : pad_buttons_) b.down = b.up = false;
  pointer_.down = pointer_.up = false;
  for (Control& c : controls_) c.direct_rose = false;
}

// Finds the slot that events for this finger should change. Slots that have ended or wait to end
// are skipped, so an id reused within the same frame gets a second slot and does not revive the
// first. At most one live slot exists per id. The pointer is into touches_ and is good only until
// that vector changes.
Input::TouchSlot* Input::live_touch(int id) {
  for (TouchSlot& s : touches_) {
    bool over = s.touch.phase == TouchPhase::ended || s.touch.phase == TouchPhase::canceled;
    if (s.touch.id == id && !over && !s.end_pending) return &s;
  }
  return nullptr;
}

void Input::apply(const Event& e) {
  if (e.release_all) {
    // Each single release goes back through apply, so it sets the usual up edges and is recorded
    // as an ordinary event of this frame. Only what is held at this point in the queue is
    // released; a press fed after release_all still counts.
    auto release = [this](InputEventKind kind, int index, float x = 0) {
      Event r{kind, index, x};
      apply(r);
    };
    for (int i = 0; i < int(keys_.size()); ++i)
      if (keys_[size_t(i)].held) release(InputEventKind::key_up, i);
    for (int i = 0; i < int(pad_buttons_.size()); ++i)
      if (pad_buttons_[size_t(i)].held) release(InputEventKind::pad_up, i);
    for (int i = 0; i < int(pad_axes_.size()); ++i)
      if (pad_axes_[size_t(i)] != 0) release(InputEventKind::pad_axis, i);
    if (pointer_.held) release(InputEventKind::pointer_up, 0);
    // An ended slot may share its id with a newer live one. Comparing addresses picks the live
    // slot alone, so the finger is cancelled once. A cancel neither adds nor removes slots, so the
    // loop may index touches_ while applying.
    for (size_t i = 0; i < touches_.size(); ++i)
      if (live_touch(touches_[i].touch.id) == &touches_[i])
        release(InputEventKind::touch_cancel, touches_[i].touch.id);
    for (int i = 0; i < int(controls_.size()); ++i)
      if (controls_[size_t(i)].direct != 0) release(InputEventKind::control, i);
    return;
  }

  // Logged before the switch, so events that change nothing, such as a key repeat, are kept too.
  // With recording started at frame 10 the base is 11, and the events of the next step get stamp
  // 0.
  if (recording_) log_.events.push_back(to_log_event(e, frame_ - record_base_));

  auto press = [](Edge& b) {
    if (!b.held) b.held = b.down = true;
  };
  // Leaves down alone, so a tap within one frame ends with down and up both set and held false. A
  // release without a press gives no edge. A held key released and pressed again in one frame
  // shows both edges and stays held.
  auto lift = [](Edge& b) {
    if (b.held) {
      b.held = false;
      b.up = true;
    }
  };
  switch (e.kind) {
    case InputEventKind::key_down: press(keys_[size_t(e.index)]); break;
    case InputEventKind::key_up: lift(keys_[size_t(e.index)]); break;
    case InputEventKind::pointer_move: pointer_pos_ = {e.x, e.y}; break;
    case InputEventKind::pointer_down: press(pointer_); break;
    case InputEventKind::pointer_up: lift(pointer_); break;
    case InputEventKind::touch_begin:
    case InputEventKind::touch_move:
      // A second begin for a live id counts as a move, which keeps ids unique among live touches.
      // A move for an unknown id does nothing.
      if (TouchSlot* s = live_touch(e.index)) {
        s->touch.position = {e.x, e.y};
        // A touch that begins and moves in the same frame must still be listed as began, or
        // readers would miss its start.
        if (s->touch.phase != TouchPhase::began) s->touch.phase = TouchPhase::moved;
      } else if (e.kind == InputEventKind::touch_begin) {
        touches_.push_back({{e.index, {e.x, e.y}, TouchPhase::began}});
      }
      break;
    case InputEventKind::touch_end:
    case InputEventKind::touch_cancel:
      if (TouchSlot* s = live_touch(e.index)) {
        TouchPhase end = e.kind == InputEventKind::touch_end ? TouchPhase::ended : TouchPhase::canceled;
        if (e.kind == InputEventKind::touch_end) s->touch.position = {e.x, e.y};
        // Phase began here means the touch started in this very step and no reader has seen it.
        // Ending it now would hide the start, so the end waits: began in frame 7, ended in frame
        // 8, gone in frame 9.
        if (s->touch.phase == TouchPhase::began) {
          s->end_pending = true;
          s->pending_phase = end;
        } else {
          s->touch.phase = end;
        }
      }
      break;
    case InputEventKind::pad_axis: pad_axes_[size_t(e.index)] = e.x; break;
    case InputEventKind::pad_down: press(pad_buttons_[size_t(e.index)]); break;
    case InputEventKind::pad_up: lift(pad_buttons_[size_t(e.index)]); break;
    case InputEventKind::control: {
      Control& c = controls_[size_t(e.index)];
      // The rise is taken per event, not per frame. A direct value going 0, 1, 0 within one frame
      // ends at 0 but leaves direct_rose set, so the button still registers. Going from 0.6 to 0.9
      // is no rise.
      bool was = std::fabs(c.direct) >= kPressThreshold;
      c.direct = e.x;
      if (!was && std::fabs(c.direct) >= kPressThreshold) c.direct_rose = true;
      break;
    }
  }
}

// Works out every control from the raw state, after all events of the step are in. Down and up
// come from comparing with the held flag of the previous step, so a key released and pressed again
// within one frame gives its control no edge: it was held before and is held after.
void Input::update_controls() {
  for (Control& c : controls_) {
    float digital = 0, strongest = 0;
    bool held = false;
    for (const BoundSource& s : c.sources) {
      switch (s.source) {
        case Binding::Source::key:
        case Binding::Source::pad_button:
        case Binding::Source::pointer: {
          const Edge& b = s.source == Binding::Source::key          ? keys_[size_t(s.index)]
                          : s.source == Binding::Source::pad_button ? pad_buttons_[size_t(s.index)]
                                                                    : pointer_;
          // Down is tested as well because a tap shorter than a frame has held false by now.
          // Opposite keys cancel in the sum yet still count as held, so a control can read 0 and
          // be pressed.
          if (b.held || b.down) {
            digital += s.scale;
            held = true;
          }
          break;
        }
        case Binding::Source::pad_axis: {
          float v = pad_axes_[size_t(s.index)];
          float m = std::fabs(v);
          // Rescaling makes the output start from 0 at the edge of the zone instead of jumping.
          // With a zone of 0.15, an axis at -0.66 gives (0.66 - 0.15) / 0.85 = 0.6, and copysign
          // makes it -0.6. The divisor cannot reach 0 because bind limits the zone to 0.99.
          float out = m <= s.dead_zone ? 0.0f : std::copysign((m - s.dead_zone) / (1.0f - s.dead_zone), v);
          out = std::clamp(out * s.scale, -1.0f, 1.0f);
          strongest = stronger(strongest, out);
          // Tested after dead zone and scale: with zone 0.15 and scale 1 the raw axis has to reach
          // about 0.575 before the control counts as held.
          if (std::fabs(out) >= kPressThreshold) held = true;
          break;
        }
      }
    }
    // Clamped before the comparison, so two keys of +1 held together weigh 1 and not 2 against the
    // other sources.
    strongest = stronger(strongest, std::clamp(digital, -1.0f, 1.0f));
    strongest = stronger(strongest, c.direct);
    if (std::fabs(c.direct) >= kPressThreshold || c.direct_rose) held = true;
    c.value = std::clamp(strongest, -1.0f, 1.0f);
    // Both edges need the old held flag, so it is overwritten last.
    c.down = held && !c.held;
    c.up = !held && c.held;
    c.held = held;
  }
}

void Input::rebuild_touch_list() {
  // Readers get plain copies without the pending-end fields. References and pointers from
  // touches() and touch() hold only until the next rebuild, in advance or play.
  touch_list_.clear();
  for (const TouchSlot& s : touches_) touch_list_.push_back(s.touch);
}

void Input::advance() {
  // Counted up before any event is applied, because recording and replay both take their stamps
  // from the new number.
  ++frame_;
  // Saved before the events move the pointer, so pointer_delta covers all moves of this step
  // together.
  pointer_prev_ = pointer_pos_;
  clear_edges();
  // Touches seen ended last frame are gone; the rest stand still unless an event moves them.
  std::erase_if(touches_, [](const TouchSlot& s) {
    return !s.end_pending && (s.touch.phase == TouchPhase::ended || s.touch.phase == TouchPhase::canceled);
  });
  // Has to run after the erase above. A waiting end becomes a real one here, and erasing
  // afterwards would drop the touch before its end was ever listed.
  for (TouchSlot& s : touches_) {
    if (s.end_pending) {
      s.touch.phase = s.pending_phase;
      s.end_pending = false;
    } else {
      s.touch.phase = TouchPhase::stationary;
    }
  }

  applying_.clear();
  if (playing_) {
    // The first step after play has stamp 0. The list is sorted by stamp, so the cursor only moves
    // forward; a step without events takes nothing.
    int64_t stamp = frame_ - play_base_;
    while (play_cursor_ < playback_.size() && playback_[play_cursor_].first <= stamp)
      applying_.push_back(playback_[play_cursor_++].second);
    // Playing ends in the step that applies the last event, so live input fed after this step
    // counts again. Whatever the log left held stays held until something releases it.
    if (play_cursor_ == playback_.size()) playing_ = false;
  } else {
    // The swap hands the cleared buffer to pending_, so both vectors keep their memory from frame
    // to frame.
    std::swap(applying_, pending_);
  }
  for (const Event& e : applying_) apply(e);
  update_controls();
  rebuild_touch_list();
}

// ---------------------------------------------------------------------------------------------
// Reading

bool Input::key(std::string_view name) const {
  int i = key_names_.find(name);
  return i >= 0 && keys_[size_t(i)].held;
}

bool Input::key_down(std::string_view name) const {
  int i = key_names_.find(name);
  return i >= 0 && keys_[size_t(i)].down;
}

bool Input::key_up(std::string_view name) const {
  int i = key_names_.find(name);
  return i >= 0 && keys_[size_t(i)].up;
}

// Points into touch_list_, so it must not be kept across the next input step or a call of play.
const Input::Touch* Input::touch(int id) const {
  const Touch* found = nullptr;
  for (const Touch& t : touch_list_)
    if (t.id == id) found = &t;  // the newest of that id: a reused id after an end
  return found;
}

float Input::pad_axis(std::string_view name) const {
  int i = pad_axis_names_.find(name);
  return i >= 0 ? pad_axes_[size_t(i)] : 0.0f;
}

bool Input::pad_button(std::string_view name) const {
  int i = pad_button_names_.find(name);
  return i >= 0 && pad_buttons_[size_t(i)].held;
}

bool Input::pad_button_down(std::string_view name) const {
  int i = pad_button_names_.find(name);
  return i >= 0 && pad_buttons_[size_t(i)].down;
}

bool Input::pad_button_up(std::string_view name) const {
  int i = pad_button_names_.find(name);
  return i >= 0 && pad_buttons_[size_t(i)].up;
}

// ---------------------------------------------------------------------------------------------
// Controls

Input::ControlId Input::control(std::string_view name) {
  // The interned index is also the place in controls_. Controls are never removed, so an id stays
  // good, but a resize moves them: don't hold a Control reference across this call. A new control
  // reads 0 until the next input step.
  int i = control_names_.intern(name);
  if (controls_.size() <= size_t(i)) {
    controls_.resize(size_t(i) + 1);
    controls_[size_t(i)].name = std::string(name);
  }
  return {i};
}

// An unknown name gives a negative index and so an invalid id, which the axis and button readers
// take as 0 and not held.
Input::ControlId Input::find_control(std::string_view name) const { return {control_names_.find(name)}; }

// All checks come before the control is created, so a refused binding leaves no trace. Bindings
// are added without looking for duplicates: the same key bound twice at 0.5 reads 1. The effect
// shows from the next input step.
void Input::bind(std::string_view control_name, const Binding& binding) {
  if (!accept_name(control_name, "control")) return;
  if (binding.source != Binding::Source::pointer && !accept_name(binding.name, "binding")) return;
  if (!std::isfinite(binding.scale) || !std::isfinite(binding.dead_zone)) {
    log::warn("input: a binding of control '{}' with a scale that is not a number is ignored", control_name);
    return;
  }
  // The resolved source holds the limited dead zone, while the bindings list keeps the binding as
  // given.
  BoundSource s{binding.source, 0, binding.scale, std::clamp(binding.dead_zone, 0.0f, 0.99f)};
  switch (binding.source) {
    case Binding::Source::key:
      s.index = key_names_.intern(binding.name);
      grow_to(keys_, s.index);
      break;
    case Binding::Source::pad_axis:
      s.index = pad_axis_names_.intern(binding.name);
      grow_to(pad_axes_, s.index);
      break;
    case Binding::Source::pad_button:
      s.index = pad_button_names_.intern(binding.name);
      grow_to(pad_buttons_, s.index);
      break;
    case Binding::Source::pointer: break;
  }
  // The reference is taken only after control() has made the entry, since making it may move the
  // array.
  Control& c = control_at(control(control_name));
  c.bindings.push_back(binding);
  c.sources.push_back(s);
}

// Both lists are cleared together because update_controls reads sources and callers read bindings.
// The control and its id remain. If only a binding held it, the next input step gives it an up
// edge.
void Input::unbind(std::string_view control_name) {
  ControlId id = find_control(control_name);
  if (!id.valid()) return;
  control_at(id).bindings.clear();
  control_at(id).sources.clear();
}

const std::vector<Binding>& Input::bindings(std::string_view control_name) const {
  ControlId id = find_control(control_name);
  return id.valid() ? controls_[size_t(id.index)].bindings : kNoBindings;
}

void Input::bind_defaults() {
  using B = Binding;
  struct Row {
    const char* control;
    Binding binding;
  };
  // SDL's key names and its standard gamepad's axis and button names. The gamepad's y axes grow
  // downwards, so forward and look-up read them inverted.
  const Row rows[] = {
      {"Throttle", B::key("Up")},          {"Throttle", B::key("W")},
      {"Throttle", B::pad_axis("righttrigger")},
      {"Brake", B::key("Down")},           {"Brake", B::key("S")},
      {"Brake", B::pad_axis("lefttrigger")},
      {"Steer", B::key("Left", -1)},       {"Steer", B::key("Right")},
      {"Steer", B::key("A", -1)},          {"Steer", B::key("D")},
      {"Steer", B::pad_axis("leftx")},
      {"HandBrake", B::key("Space")},      {"HandBrake", B::pad_button("a")},
      {"MoveX", B::key("A", -1)},          {"MoveX", B::key("D")},
      {"MoveX", B::key("Left", -1)},       {"MoveX", B::key("Right")},
      {"MoveX", B::pad_axis("leftx")},
      {"MoveY", B::key("S", -1)},          {"MoveY", B::key("W")},
      {"MoveY", B::key("Down", -1)},       {"MoveY", B::key("Up")},
      {"MoveY", B::pad_axis("lefty", -1)},
      {"LookX", B::pad_axis("rightx")},    {"LookY", B::pad_axis("righty", -1)},
      {"LookX", B::key("Q", -1)},          {"LookX", B::key("E")},
      {"Jump", B::key("Space")},           {"Jump", B::pad_button("a")},
      {"Run", B::key("Left Shift")},       {"Run", B::pad_button("leftstick")},
      {"Crouch", B::key("Left Ctrl")},     {"Crouch", B::pad_button("b")},
      {"Fire", B::pointer()},              {"Fire", B::pad_axis("righttrigger")},
      {"Reload", B::key("R")},             {"Reload", B::pad_button("x")},
      {"Camera", B::key("V")},             {"Camera", B::pad_button("y")},
      // The soldier's weapons. The mouse's right button and wheel arrive as the keys "Mouse
      // Right", "Wheel Up" and "Wheel Down"; the gamepad's d-pad up toggles the fire
      // mode as well (read as a button by the weapons).
      {"FireMode", B::key("B")},
      {"Grenade", B::key("G")},            {"Grenade", B::pad_button("dpdown")},
      {"Melee", B::key("T")},                {"Melee", B::pad_button("rightstick")},
      {"Flashlight", B::key("F")},         {"Flashlight", B::pad_button("dpleft")},
      {"Zoom", B::key("Mouse Right")},     {"Zoom", B::key("Z")},
      {"Zoom", B::pad_axis("lefttrigger")},
      {"Weapon1", B::key("1")},            {"Weapon2", B::key("2")},
      {"Weapon3", B::key("3")},            {"Weapon4", B::key("4")},
      {"Weapon5", B::key("5")},            {"Weapon6", B::key("6")},
      {"WeaponNext", B::key("Wheel Down")}, {"WeaponNext", B::pad_button("rightshoulder")},
      {"WeaponPrev", B::key("Wheel Up")},   {"WeaponPrev", B::pad_button("leftshoulder")},
      // The phone's sideways tilt (the device layer feeds its accelerometer); a gamepad's stick
      // stands in on the desktop.
      {"Tilt", B::pad_axis("leftx")},
      {"Reset", B::key("R")},              {"Reset", B::pad_button("back")},
  };
  // bind adds and never replaces, so a second call would double every row; unbind a control first
  // to give it other sources. Keys on the same control add up: A and Left with D give -1.
  for (const Row& r : rows) bind(r.control, r.binding);
}

// ---------------------------------------------------------------------------------------------
// Recording and replay

InputEvent Input::to_log_event(const Event& e, int64_t frame) const {
  // The log stores names, not indices, because an index depends on the order in which this Input
  // met the names. Pointer events need neither a name nor a touch id and take the default branch.
  InputEvent out;
  out.frame = frame;
  out.kind = e.kind;
  out.x = e.x;
  out.y = e.y;
  switch (e.kind) {
    case InputEventKind::key_down:
    case InputEventKind::key_up: out.name = key_names_.name(e.index); break;
    case InputEventKind::pad_axis: out.name = pad_axis_names_.name(e.index); break;
    case InputEventKind::pad_down:
    case InputEventKind::pad_up: out.name = pad_button_names_.name(e.index); break;
    case InputEventKind::control: out.name = controls_[size_t(e.index)].name; break;
    case InputEventKind::touch_begin:
    case InputEventKind::touch_move:
    case InputEventKind::touch_end:
    case InputEventKind::touch_cancel: out.touch = e.index; break;
    default: break;
  }
  return out;
}

// The reverse of to_log_event: names are interned again, so a log may bring in names this Input
// has not met, and the arrays grow to fit. On false, out may be half filled and must not be used.
bool Input::from_log_event(const InputEvent& in, Event& out) {
  out = Event{in.kind, 0, in.x, in.y};
  bool named = in.kind == InputEventKind::key_down || in.kind == InputEventKind::key_up ||
               in.kind == InputEventKind::pad_axis || in.kind == InputEventKind::pad_down ||
               in.kind == InputEventKind::pad_up || in.kind == InputEventKind::control;
  if (named && !accept_name(in.name, "logged input")) return false;
  if (!std::isfinite(in.x) || !std::isfinite(in.y)) return false;
  switch (in.kind) {
    case InputEventKind::key_down:
    case InputEventKind::key_up:
      out.index = key_names_.intern(in.name);
      grow_to(keys_, out.index);
      break;
    case InputEventKind::pad_axis:
      out.index = pad_axis_names_.intern(in.name);
      grow_to(pad_axes_, out.index);
      // Logged values do not pass through sanitize, so the range is enforced again here;
      // non-finite ones were refused above.
      out.x = std::clamp(in.x, -1.0f, 1.0f);
      break;
    case InputEventKind::pad_down:
    case InputEventKind::pad_up:
      out.index = pad_button_names_.intern(in.name);
      grow_to(pad_buttons_, out.index);
      break;
    case InputEventKind::control:
      out.index = control(in.name).index;
      out.x = std::clamp(in.x, -1.0f, 1.0f);
      break;
    case InputEventKind::touch_begin:
    case InputEventKind::touch_move:
    case InputEventKind::touch_end:
    case InputEventKind::touch_cancel: out.index = in.touch; break;
    default: break;
  }
  return true;
}

void Input::start_recording() {
  recording_ = true;
  // The next step counts as frame 0. Events already queued but not yet applied belong to that step
  // and are logged there, not in the start state.
  record_base_ = frame_ + 1;
  log_.events.clear();
  // The state held now, so that a replay starts where this recording starts.
  auto start = [this](InputEventKind kind, int index, float x = 0, float y = 0) {
    // Written straight to the log and not applied, so starting a recording changes nothing the
    // game reads.
    log_.events.push_back(to_log_event(Event{kind, index, x, y}, InputEvent::kStart));
  };
  for (int i = 0; i < int(keys_.size()); ++i)
    if (keys_[size_t(i)].held) start(InputEventKind::key_down, i);
  // A replay begins with the pointer at the origin, so that position needs no line.
  if (pointer_pos_ != ScreenPoint{}) start(InputEventKind::pointer_move, 0, pointer_pos_.x, pointer_pos_.y);
  if (pointer_.held) start(InputEventKind::pointer_down, 0);
  for (const TouchSlot& s : touches_) {
    bool over = s.touch.phase == TouchPhase::ended || s.touch.phase == TouchPhase::canceled;
    // These are dropped by the next input step, so the first recorded frame would not list them.
    if (over) continue;
    start(InputEventKind::touch_begin, s.touch.id, s.touch.position.x, s.touch.position.y);
    // The begin and end pair makes the replay hold the end back again, so the touch is listed as
    // ended in frame 0, as it was live.
    if (s.end_pending)
      start(s.pending_phase == TouchPhase::ended ? InputEventKind::touch_end : InputEventKind::touch_cancel,
            s.touch.id, s.touch.position.x, s.touch.position.y);
  }
  for (int i = 0; i < int(pad_axes_.size()); ++i)
    if (pad_axes_[size_t(i)] != 0) start(InputEventKind::pad_axis, i, pad_axes_[size_t(i)]);
  for (int i = 0; i < int(pad_buttons_.size()); ++i)
    if (pad_buttons_[size_t(i)].held) start(InputEventKind::pad_down, i);
  for (int i = 0; i < int(controls_.size()); ++i)
    if (controls_[size_t(i)].direct != 0) start(InputEventKind::control, i, controls_[size_t(i)].direct);
}

InputLog Input::stop_recording() {
  recording_ = false;
  InputLog out = std::move(log_);
  // A moved-from log has unspecified contents; the assignment makes recorded() empty again.
  log_ = {};
  return out;
}

// Clears input state only. Names, control ids and bindings stay, and frame_ runs on. The controls'
// value and held flag are left to play, which calls update_controls afterwards.
void Input::reset_state() {
  for (Edge& k : keys_) k = {};
  for (Edge& b : pad_buttons_) b = {};
  std::fill(pad_axes_.begin(), pad_axes_.end(), 0.0f);
  pointer_ = {};
  pointer_pos_ = pointer_prev_ = {};
  touches_.clear();
  for (Control& c : controls_) {
    c.direct = 0;
    c.direct_rose = false;
  }
}

void Input::play(InputLog log) {
  pending_.clear();
  playback_.clear();
  reset_state();
  bool was_recording = recording_;
  recording_ = false;  // the start state is not input of this frame
  for (const InputEvent& in : log.events) {
    Event e;
    // A bad entry is skipped and the rest of the log still plays.
    if (!from_log_event(in, e)) continue;
    if (in.frame == InputEvent::kStart) {
      apply(e);
    } else {
      playback_.push_back({in.frame, e});
    }
  }
  recording_ = was_recording;
  // The start state is held, not pressed: no edges in the first frame for it.
  clear_edges();
  // Sets held from the start state, so the first replayed step sees those controls as held already
  // and reports no press for them. The edges this call itself produces are wiped on the next line.
  update_controls();
  for (Control& c : controls_) c.down = c.up = false;
  pointer_prev_ = pointer_pos_;
  rebuild_touch_list();

  // Stable, because events of one frame must keep their logged order: a tap in frame 5 is down
  // then up, and the other way round the key would stay held.
  std::stable_sort(playback_.begin(), playback_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  play_base_ = frame_ + 1;
  play_cursor_ = 0;
  // A log with only a start state sets that state and does not count as playing, so live input is
  // taken at once.
  playing_ = !playback_.empty();
  warned_live_during_play_ = false;
}

// Only the remaining events are dropped. Keys, touches and axes stay as the replay left them, so
// one that was held stays so until live input or release_all changes it.
void Input::stop_playing() {
  playing_ = false;
  playback_.clear();
  play_cursor_ = 0;
}

}  // namespace nr
