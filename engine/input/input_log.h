// InputLog: the input events of a play-through, each stamped with its frame, in a small text
// form that can be saved and replayed. One event a line:
//
//   # nightrun input log 1
//   start key_down Left Shift      held when the recording began
//   0 key_down Z                   frame 0 is the first frame of the recording
//   3 pointer_move 412.5 300
//   3 pointer_down
//   5 touch_begin 1 80 640         touch id, x, y (also touch_move, touch_end)
//   6 touch_cancel 1
//   7 pad_axis -0.5 leftx          value, then the axis name
//   7 pad_down a                   (pad_up)
//   9 control 1 Fire               a value set by an on-screen control or a script
//   12 key_up Z
//
// Numbers come first and are written so that they read back exactly; a name is the rest of the
// line and may hold blanks. Lines starting with '#' and blank lines are skipped. Frames never go
// back. A bad line is an error naming its line, and nothing is loaded.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nr {

enum class InputEventKind {
  key_down, key_up,
  pointer_move, pointer_down, pointer_up,
  touch_begin, touch_move, touch_end, touch_cancel,
  pad_axis, pad_down, pad_up,
  control,
};

const char* input_event_kind_name(InputEventKind kind);

struct InputEvent {
  static constexpr int64_t kStart = -1;  // the frame of the state held when recording began

  int64_t frame = 0;
  InputEventKind kind = InputEventKind::key_down;
  std::string name;  // key, pad axis or button, or control
  int touch = 0;     // touch id
  float x = 0;       // pointer or touch position; the value of an axis or a control
  float y = 0;

  bool operator==(const InputEvent&) const = default;
};

class InputLog {
 public:
  std::vector<InputEvent> events;

  std::string save() const;
  static std::optional<InputLog> parse(std::string_view text, std::string* error = nullptr);

  bool save_file(const std::string& path, std::string* error = nullptr) const;
  static std::optional<InputLog> load_file(const std::string& path, std::string* error = nullptr);

  bool operator==(const InputLog&) const = default;
};

}  // namespace nr
