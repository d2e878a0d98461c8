// InputLog: writing and reading the one-event-a-line text form.
#include "engine/input/input_log.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

namespace nr {

namespace {

// The parser skips this line as it does any line starting with '#', so it marks the file for
// people and is not checked on reading.
constexpr const char* kHeader = "# nightrun input log 1";

struct KindInfo {
  InputEventKind kind;
  const char* name;
  int numbers;     // numbers after the kind: touch id counts as one
  bool has_touch;  // the first number is a touch id
  bool has_name;
};

// The rows must stand in the order of InputEventKind, because info() indexes the table by the
// enum's value. A kind added in the middle of one and not the other would give later kinds the
// wrong name and layout.
constexpr KindInfo kKinds[] = {
    {InputEventKind::key_down, "key_down", 0, false, true},
    {InputEventKind::key_up, "key_up", 0, false, true},
    {InputEventKind::pointer_move, "pointer_move", 2, false, false},
    {InputEventKind::pointer_down, "pointer_down", 0, false, false},
    {InputEventKind::pointer_up, "pointer_up", 0, false, false},
    {InputEventKind::touch_begin, "touch_begin", 3, true, false},
    {InputEventKind::touch_move, "touch_move", 3, true, false},
    {InputEventKind::touch_end, "touch_end", 3, true, false},
    {InputEventKind::touch_cancel, "touch_cancel", 1, true, false},
    {InputEventKind::pad_axis, "pad_axis", 1, false, true},
    {InputEventKind::pad_down, "pad_down", 0, false, true},
    {InputEventKind::pad_up, "pad_up", 0, false, true},
    {InputEventKind::control, "control", 1, false, true},
};

const KindInfo& info(InputEventKind kind) { return kKinds[int(kind)]; }

// Without a precision, to_chars writes the shortest text that from_chars turns back into the same
// float, whatever the locale. No float needs 32 characters in that form, so the result's error
// code is not looked at.
void append_float(std::string& out, float v) {
  char buf[32];
  out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

// Splits off the text up to the next blank; `rest` keeps what follows that blank.
std::string_view next_token(std::string_view& rest) {
  size_t sp = rest.find(' ');
  std::string_view tok = rest.substr(0, sp);
  // With no blank left, the whole text is the token and `rest` ends up empty. Two blanks in a row
  // yield an empty token, which then fails as a number or a kind.
  rest = sp == std::string_view::npos ? std::string_view{} : rest.substr(sp + 1);
  return tok;
}

// The token must be used up to its last character: "12abc", an empty token and a value too large
// for T all fail. A leading '+' fails as well, since from_chars does not take one.
template <class T>
bool parse_number(std::string_view tok, T& out) {
  auto res = std::from_chars(tok.data(), tok.data() + tok.size(), out);
  return res.ec == std::errc{} && res.ptr == tok.data() + tok.size();
}

// Blanks and bytes from 0x80 up pass, so UTF-8 names work. The cast matters where char is signed:
// those bytes would be negative there and count as control characters.
bool valid_name(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  return true;
}

}  // namespace

const char* input_event_kind_name(InputEventKind kind) { return info(kind).name; }

std::string InputLog::save() const {
  std::string out = kHeader;
  out += '\n';
  for (const InputEvent& e : events) {
    const KindInfo& k = info(e.kind);
    if (e.frame == InputEvent::kStart) {
      out += "start";
    } else {
      out += std::to_string(e.frame);
    }
    out += ' ';
    out += k.name;
    if (k.has_touch) {
      out += ' ';
      out += std::to_string(e.touch);
    }
    // The touch id is part of `numbers` but is already written, so it comes off: touch_begin has 3
    // and leaves x and y, touch_cancel has 1 and leaves none.
    int floats = k.numbers - (k.has_touch ? 1 : 0);
    if (floats >= 1) {
      out += ' ';
      append_float(out, e.x);
    }
    if (floats >= 2) {
      out += ' ';
      append_float(out, e.y);
    }
    // The name must be the last thing on the line, since parse takes all that remains as the name,
    // blanks included.
    if (k.has_name) {
      out += ' ';
      out += e.name;
    }
    out += '\n';
  }
  return out;
}

std::optional<InputLog> InputLog::parse(std::string_view text, std::string* error) {
  InputLog log;
  int line_no = 0;
  // Starting at -1 lets start lines through until a numbered frame appears, and lets frame 0
  // follow them.
  int64_t last_frame = InputEvent::kStart;
  auto fail = [&](std::string_view why) -> std::optional<InputLog> {
    if (error) *error = fmt::format("input log line {}: {}", line_no, why);
    return std::nullopt;
  };
  while (!text.empty()) {
    size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    ++line_no;
    // Accepts files whose lines end in CR LF; otherwise the CR would become part of a name or
    // spoil the last number.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;

    InputEvent e;
    std::string_view rest = line;
    std::string_view frame_tok = next_token(rest);
    if (frame_tok == "start") {
      if (last_frame != InputEvent::kStart) return fail("a start line after the first frame");
      e.frame = InputEvent::kStart;
    } else if (!parse_number(frame_tok, e.frame) || e.frame < 0) {
      // A written -1 ends up here too: the start state is accepted only as the word "start".
      return fail(fmt::format("'{}' is not a frame number", frame_tok));
    } else if (e.frame < last_frame) {
      // Equal frames pass, so several events can share one frame and keep their order.
      return fail(fmt::format("frame {} comes after frame {}", e.frame, last_frame));
    }
    last_frame = e.frame;

    std::string_view kind_tok = next_token(rest);
    const KindInfo* k = nullptr;
    for (const KindInfo& ki : kKinds)
      if (kind_tok == ki.name) k = &ki;
    if (!k) return fail(fmt::format("unknown event '{}'", kind_tok));
    e.kind = k->kind;

    float* floats[] = {&e.x, &e.y};
    // Moves on only for numbers that are not the touch id: in "touch_begin 1 80 640" the 1 goes to
    // touch, then 80 to x and 640 to y.
    int next_float = 0;
    for (int i = 0; i < k->numbers; ++i) {
      std::string_view tok = next_token(rest);
      bool ok = (i == 0 && k->has_touch) ? parse_number(tok, e.touch)
                                         : parse_number(tok, *floats[next_float++]);
      if (!ok) return fail(fmt::format("'{}' is not a number for {}", tok, k->name));
    }
    // from_chars also reads "inf" and "nan", so they are turned away here. Fields the kind does
    // not use are still 0 and pass.
    if (!std::isfinite(e.x) || !std::isfinite(e.y))
      return fail(fmt::format("{} needs finite numbers", k->name));
    if (k->has_name) {
      if (!valid_name(rest)) return fail(fmt::format("{} needs a name", k->name));
      e.name = std::string(rest);
    } else if (!rest.empty()) {
      return fail(fmt::format("unexpected '{}' after {}", rest, k->name));
    }
    log.events.push_back(std::move(e));
  }
  return log;
}

bool InputLog::save_file(const std::string& path, std::string* error) const {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  std::string text = save();
  if (f) f.write(text.data(), std::streamsize(text.size()));
  // Closing flushes what is still buffered, so a full disk may show only now; the stream is tested
  // after it for that reason.
  if (f) f.close();
  if (!f) {
    if (error) *error = fmt::format("cannot write the input log '{}'", path);
    return false;
  }
  return true;
}

std::optional<InputLog> InputLog::load_file(const std::string& path, std::string* error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    if (error) *error = fmt::format("cannot read the input log '{}'", path);
    return std::nullopt;
  }
  std::ostringstream ss;
  // An empty file puts nothing into `ss` and parses to a log without events, which counts as
  // success.
  ss << f.rdbuf();
  std::string parse_error;
  auto log = parse(ss.str(), &parse_error);
  if (!log && error) *error = fmt::format("{}: {}", path, parse_error);
  return log;
}

}  // namespace nr
