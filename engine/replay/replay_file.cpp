/*
 * Turns a recorded run into JSON and back, and moves that JSON to and from disk. to_json and
 * from_json mirror each other row by row, and the small name functions hold the words both sides
 * rely on, so a change to one side needs the same change in the other. Reading checks each value
 * before taking it and stops at the first fault, with the place in the message. save and load only
 * add the file handling around the two.
 */
#include "engine/replay/replay_file.h"

#include <cinttypes>
#include <cstdio>
#include <fstream>

namespace nr {

namespace {

// These words are part of the file format: from_json compares with the same strings, so a renamed
// kind must change there too. The return after the switch is reached only by a value outside the
// enumerators.
const char* kind_name(ReplayUiEvent::Kind k) {
  switch (k) {
    case ReplayUiEvent::Kind::press: return "press";
    case ReplayUiEvent::Kind::down: return "down";
    case ReplayUiEvent::Kind::move: return "move";
    case ReplayUiEvent::Kind::up: return "up";
    case ReplayUiEvent::Kind::drag: return "drag";
  }
  return "press";
}

// The type words of a preference row, which from_json matches by hand.
const char* type_name(ReplayPref::Type t) {
  switch (t) {
    case ReplayPref::Type::integer: return "int";
    case ReplayPref::Type::number: return "float";
    case ReplayPref::Type::text: return "string";
  }
  return "int";
}

// Sixteen digits and the closing zero fill the 17 chars: 255 gives "00000000000000ff". As text all
// 64 bits survive, while the numbers of this format are read as int64_t or double, and neither
// holds every uint64_t.
std::string hex(uint64_t v) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016" PRIx64, v);
  return buf;
}

// Takes an integer of at least lo; on false, out is left as it was. There is no upper bound here,
// so callers that need one test it afterwards.
bool whole(const JsonValue& v, int64_t lo, int64_t& out) {
  if (!v.is_integer() || v.as_int64() < lo) return false;
  out = v.as_int64();
  return true;
}

const char* result_kind_name(HttpResultKind k) {
  switch (k) {
    case HttpResultKind::ok: return "ok";
    case HttpResultKind::network_error: return "network_error";
    case HttpResultKind::http_error: return "http_error";
    case HttpResultKind::cancelled: return "cancelled";
    case HttpResultKind::too_large: return "too_large";
  }
  return "network_error";
}

// Searches by comparing with result_kind_name, so the words stand in one place. A new kind has to
// join this list as well, or it would be written but refused on reading. An unknown name leaves k
// alone.
bool result_kind_of(const std::string& name, HttpResultKind& k) {
  for (HttpResultKind c : {HttpResultKind::ok, HttpResultKind::network_error, HttpResultKind::http_error,
                           HttpResultKind::cancelled, HttpResultKind::too_large})
    if (name == result_kind_name(c)) {
      k = c;
      return true;
    }
  return false;
}

}  // namespace

// Rows are plain lists whose entries are known by position, so the order of the push_back calls is
// the format itself.
JsonValue ReplayFile::to_json() const {
  JsonValue d = JsonValue::object();
  // The format's version; from_json refuses any other number.
  d.add("replay", JsonValue(int64_t(1)));
  d.add("seed", JsonValue(hex(seed)));
  d.add("scene", JsonValue(scene));
  JsonValue p = JsonValue::array();
  for (const ReplayPref& e : prefs) {
    JsonValue row = JsonValue::array();
    row.push_back(JsonValue(e.key));
    row.push_back(JsonValue(type_name(e.type)));
    row.push_back(e.value);
    p.push_back(std::move(row));
  }
  d.add("prefs", std::move(p));
  JsonValue dts = JsonValue::array(), samples = JsonValue::array();
  for (double t : dt) dts.push_back(JsonValue(t));
  for (uint64_t s : audio) samples.push_back(JsonValue(int64_t(s)));
  d.add("dt", std::move(dts));
  d.add("audio", std::move(samples));
  JsonValue u = JsonValue::array();
  for (const ReplayUiEvent& e : ui) {
    JsonValue row = JsonValue::array();
    row.push_back(JsonValue(e.frame));
    row.push_back(JsonValue(kind_name(e.kind)));
    // The kind settles the row's length, which from_json checks: a press has three entries, the
    // others four. A drag has a path and one value, so its y is not written.
    if (e.kind == ReplayUiEvent::Kind::press || e.kind == ReplayUiEvent::Kind::drag) row.push_back(JsonValue(e.path));
    if (e.kind == ReplayUiEvent::Kind::drag) {
      row.push_back(JsonValue(double(e.x)));
    } else if (e.kind != ReplayUiEvent::Kind::press) {
      row.push_back(JsonValue(double(e.x)));
      row.push_back(JsonValue(double(e.y)));
    }
    u.push_back(std::move(row));
  }
  d.add("ui", std::move(u));
  d.add("input", JsonValue(input));
  JsonValue answers = JsonValue::array();
  for (const HttpClient::Answer& a : http) {
    JsonValue row = JsonValue::array();
    row.push_back(JsonValue(int64_t(a.request)));
    row.push_back(JsonValue(int64_t(a.poll)));
    row.push_back(JsonValue(result_kind_name(a.result.kind)));
    row.push_back(JsonValue(a.result.curl_code));
    row.push_back(JsonValue(a.result.error));
    row.push_back(JsonValue(a.result.status));
    JsonValue headers = JsonValue::array();
    // Pairs in a list, not members of an object, so repeated header names and their order are
    // kept.
    for (const auto& [name, value] : a.result.headers) {
      JsonValue pair = JsonValue::array();
      pair.push_back(JsonValue(name));
      pair.push_back(JsonValue(value));
      headers.push_back(std::move(pair));
    }
    row.push_back(std::move(headers));
    row.push_back(JsonValue(a.result.body));
    answers.push_back(std::move(row));
  }
  d.add("http", std::move(answers));
  JsonValue h = JsonValue::array();
  for (const auto& [second, value] : hashes) {
    JsonValue row = JsonValue::array();
    row.push_back(JsonValue(second));
    row.push_back(JsonValue(hex(value)));
    h.push_back(std::move(row));
  }
  d.add("hashes", std::move(h));
  return d;
}

// Builds f on the side and returns it only when every part has passed, so a caller never gets half
// a replay. On failure error names the part and, for a list, the index; on success it is not
// touched. Members with other names are ignored.
std::optional<ReplayFile> ReplayFile::from_json(const JsonValue& doc, std::string& error) {
  auto fail = [&](std::string why) -> std::optional<ReplayFile> {
    error = std::move(why);
    return std::nullopt;
  };
  if (!doc.is_object()) return fail("not a replay: the document is not an object");
  const JsonValue* version = doc.find("replay");
  if (!version || !version->is_integer() || version->as_int64() != 1) return fail("not a replay of version 1");
  ReplayFile f;
  // At most 16 digits, so the value cannot overflow 64 bits. strtoull stops at the first character
  // it cannot use, and the test of end then refuses the text: "9f3x" stops at the x.
  auto hex_value = [](const JsonValue* v, uint64_t& out) {
    if (!v || !v->is_string() || v->as_string().empty() || v->as_string().size() > 16) return false;
    char* end = nullptr;
    out = std::strtoull(v->as_string().c_str(), &end, 16);
    return *end == 0;
  };
  if (!hex_value(doc.find("seed"), f.seed)) return fail("seed: expected a hexadecimal number");
  const JsonValue* scene = doc.find("scene");
  if (!scene || !scene->is_string()) return fail("scene: expected a scene name");
  f.scene = scene->as_string();
  const JsonValue* prefs = doc.find("prefs");
  if (!prefs || !prefs->is_array()) return fail("prefs: expected a list");
  for (size_t i = 0; i < prefs->size(); ++i) {
    const JsonValue& row = (*prefs)[i];
    const std::string where = "prefs[" + std::to_string(i) + "]";
    if (!row.is_array() || row.size() != 3 || !row[0].is_string() || !row[1].is_string())
      return fail(where + ": expected [key, type, value]");
    ReplayPref p{row[0].as_string(), ReplayPref::Type::integer, row[2]};
    const std::string& t = row[1].as_string();
    // The written word decides the type and the value must fit it, so 2.5 under "int" is refused.
    // ReplayPlayer::prepare relies on this when it reads the value by type.
    if (t == "int" && row[2].is_integer()) p.type = ReplayPref::Type::integer;
    else if (t == "float" && row[2].is_number()) p.type = ReplayPref::Type::number;
    else if (t == "string" && row[2].is_string()) p.type = ReplayPref::Type::text;
    else return fail(where + ": a value of type \"" + t + "\" expected");
    f.prefs.push_back(std::move(p));
  }
  const JsonValue* dts = doc.find("dt");
  const JsonValue* samples = doc.find("audio");
  // Entry i of both lists belongs to frame i, so equal lengths let the loop below index both with
  // one counter.
  if (!dts || !dts->is_array() || !samples || !samples->is_array() || dts->size() != samples->size())
    return fail("dt and audio: expected two lists of the same length, one entry a frame");
  for (size_t i = 0; i < dts->size(); ++i) {
    const JsonValue& t = (*dts)[i];
    int64_t s = 0;
    // Written as !(x >= 0) because a NaN fails every comparison and is refused this way too; x < 0
    // would let it through.
    if (!t.is_number() || !(t.as_number() >= 0) || t.as_number() > 3600)
      return fail("dt[" + std::to_string(i) + "]: expected seconds from 0 to 3600");
    // Equal neighbours are fine: 0, 735, 735 passes, while 0, 735, 700 fails at audio[2].
    // ReplayAudioDevice subtracts the first reading from later ones without a sign, so a smaller
    // one would wrap to an enormous count to mix.
    if (!whole((*samples)[i], 0, s) || (i > 0 && uint64_t(s) < f.audio.back()))
      return fail("audio[" + std::to_string(i) + "]: expected a sample count that never goes back");
    f.dt.push_back(t.as_number());
    f.audio.push_back(uint64_t(s));
  }
  const JsonValue* ui = doc.find("ui");
  if (!ui || !ui->is_array()) return fail("ui: expected a list");
  for (size_t i = 0; i < ui->size(); ++i) {
    const JsonValue& row = (*ui)[i];
    const std::string where = "ui[" + std::to_string(i) + "]";
    ReplayUiEvent e;
    // The size test comes first so that row[0] and row[1] exist; the exact length depends on the
    // kind and is tested below.
    if (!row.is_array() || row.size() < 3 || !whole(row[0], 0, e.frame) || !row[1].is_string())
      return fail(where + ": expected [frame, kind, ...]");
    // ReplayPlayer::before_frame walks the list once with a single index, so an event out of order
    // would be held up behind a later one. Several events may share a frame.
    if (!f.ui.empty() && e.frame < f.ui.back().frame) return fail(where + ": frames never go back");
    const std::string& k = row[1].as_string();
    if (k == "press" && row.size() == 3 && row[2].is_string()) {
      e.kind = ReplayUiEvent::Kind::press;
      e.path = row[2].as_string();
    } else if (k == "drag" && row.size() == 4 && row[2].is_string() && row[3].is_number()) {
      e.kind = ReplayUiEvent::Kind::drag;
      e.path = row[2].as_string();
      e.x = float(row[3].as_number());
    } else if ((k == "down" || k == "move" || k == "up") && row.size() == 4 && row[2].is_number() && row[3].is_number()) {
      e.kind = k == "down" ? ReplayUiEvent::Kind::down : k == "move" ? ReplayUiEvent::Kind::move : ReplayUiEvent::Kind::up;
      e.x = float(row[2].as_number());
      e.y = float(row[3].as_number());
    } else {
      return fail(where + ": not a tap, a pointer event or a drag");
    }
    f.ui.push_back(std::move(e));
  }
  const JsonValue* input = doc.find("input");
  if (!input || !input->is_string()) return fail("input: expected the input log as text");
  f.input = input->as_string();
  const JsonValue* http = doc.find("http");
  if (!http || !http->is_array()) return fail("http: expected a list");
  for (size_t i = 0; i < http->size(); ++i) {
    const JsonValue& row = (*http)[i];
    const std::string where = "http[" + std::to_string(i) + "]";
    HttpClient::Answer a;
    int64_t request = 0, poll = 0, code = 0, status = 0;
    // The tests run left to right, and the size test guards every index after it. Requests and
    // polls start at 1. The upper bounds on code and status also make the casts to int below
    // exact.
    if (!row.is_array() || row.size() != 8 || !whole(row[0], 1, request) || !whole(row[1], 1, poll) ||
        !row[2].is_string() || !result_kind_of(row[2].as_string(), a.result.kind) || !whole(row[3], 0, code) ||
        code > 100000 || !row[4].is_string() || !whole(row[5], 0, status) || status > 999 || !row[6].is_array() ||
        !row[7].is_string())
      return fail(where + ": expected [request, poll, kind, curl code, error, status, headers, body]");
    // Several answers may share one poll, but the list must stay in poll order.
    if (!f.http.empty() && uint64_t(poll) < f.http.back().poll) return fail(where + ": polls never go back");
    for (const JsonValue& h : row[6].items()) {
      if (!h.is_array() || h.size() != 2 || !h[0].is_string() || !h[1].is_string())
        return fail(where + ": a header is [name, value]");
      a.result.headers.emplace_back(h[0].as_string(), h[1].as_string());
    }
    a.request = uint64_t(request);
    a.poll = uint64_t(poll);
    a.result.curl_code = int(code);
    a.result.error = row[4].as_string();
    a.result.status = int(status);
    a.result.body = row[7].as_string();
    f.http.push_back(std::move(a));
  }
  const JsonValue* hashes = doc.find("hashes");
  if (!hashes || !hashes->is_array()) return fail("hashes: expected a list");
  for (size_t i = 0; i < hashes->size(); ++i) {
    const JsonValue& row = (*hashes)[i];
    int64_t second = 0;
    uint64_t value = 0;
    // hex_value takes a pointer because find may give null; here the row's size has already shown
    // that the entry exists.
    if (!row.is_array() || row.size() != 2 || !whole(row[0], 0, second) || !hex_value(&row[1], value))
      return fail("hashes[" + std::to_string(i) + "]: expected [second, hexadecimal hash]");
    f.hashes.emplace_back(second, value);
  }
  return f;
}

// Replaces any file already at path. Binary mode keeps the line ending a single newline on every
// platform.
bool ReplayFile::save(const std::string& path, std::string& error) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out << to_json().dump() << "\n";
  // Closing flushes the buffer, so a write that fails only then, as on a full disk, still shows in
  // the test below.
  if (out) out.close();
  if (!out) {
    error = "cannot write \"" + path + "\"";
    return false;
  }
  return true;
}

// A parse error is passed on as parse_file words it; an error from from_json gets the path put in
// front, as in "run.json: ui: expected a list".
std::optional<ReplayFile> ReplayFile::load(const std::string& path, std::string& error) {
  auto doc = JsonValue::parse_file(path, &error);
  if (!doc) return std::nullopt;
  auto f = from_json(*doc, error);
  if (!f) error = path + ": " + error;
  return f;
}

}  // namespace nr
