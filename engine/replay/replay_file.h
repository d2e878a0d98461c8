// ReplayFile: everything a run needs to be played again the same way, and the hashes to check
// that it was. Written by `nightrun --record FILE`, read by `--replay FILE`; JSON:
//
//   {"replay": 1, "seed": 42, "scene": "Splash",        what the run began with
//    "prefs": [["Level", "int", 3], ["Name", "string", "x"], ...],   the store at the start
//    "dt": [0.016667, ...],          seconds of each frame, in order (the wall clock's, in a window)
//    "audio": [0, 735, ...],         samples the audio clock had mixed as each frame began
//    "ui": [[12, "press", "Canvas/Play"], [40, "down", 412, 300], [41, "up", 412, 300],
//           [50, "drag", "Canvas/Volume", 0.5], ...],  taps and drags, before frame N
//    "input": "# nightrun input log 1\n...",           the input log (see input_log.h)
//    "http": [[1, 40, "network_error", 6, "Could not resolve host", 0, [], ""], ...],
//                                    each answer heard: request, poll, kind, curl code, error,
//                                    status, headers, body (see HttpClient's record and replay)
//    "hashes": [[1, "9f3c..."], ...]}                  the state hash after each whole second
//
// A file that does not read as such is an error that says why, and nothing is played.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/http/http_client.h"
#include "engine/json/json_value.h"

namespace nr {

struct ReplayUiEvent {
  enum class Kind { press, down, move, up, drag };
  int64_t frame = 0;
  Kind kind = Kind::press;
  std::string path;  // press, drag: the widget
  float x = 0, y = 0;  // down, move, up: the screen point; drag: x is the value
};

struct ReplayPref {
  std::string key;
  enum class Type { integer, number, text } type = Type::integer;
  JsonValue value;
};

struct ReplayFile {
  uint64_t seed = 0;
  std::string scene;
  std::vector<ReplayPref> prefs;
  std::vector<double> dt;
  std::vector<uint64_t> audio;
  std::vector<ReplayUiEvent> ui;
  std::string input;
  std::vector<HttpClient::Answer> http;
  std::vector<std::pair<int64_t, uint64_t>> hashes;

  JsonValue to_json() const;
  static std::optional<ReplayFile> from_json(const JsonValue& doc, std::string& error);
  bool save(const std::string& path, std::string& error) const;
  static std::optional<ReplayFile> load(const std::string& path, std::string& error);
};

}  // namespace nr
