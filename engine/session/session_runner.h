// Session scripts: a small text format, one step per line, that drives a world headless — load
// a scene, set preferences and process-wide values, press a button or call a named operation,
// move an object, set input, advance time, and expect or dump state. See docs/sessions.md.
//
// A script is checked whole before it runs: an unknown command or a wrong number of arguments
// is reported with its line number. Failed expectations are reported with their line and the
// run goes on; the runner's result says whether every step held. Numbers are checked against what
// they feed (a float preference refuses 1e39), and a `dump` that cannot be written fails its step.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json_value.h"

namespace nr {

class World;

struct SessionStep {
  int line = 0;
  std::string command;
  std::vector<std::string> args;
  std::vector<bool> quoted;  // per argument: written in double quotes (always a string)
  JsonValue value(size_t arg) const;
};

class SessionRunner {
 public:
  using Run = std::function<void(SessionRunner&, const SessionStep&)>;

  SessionRunner(World& world, std::ostream& out);

  // A script is a regular file of at most kMaxScriptBytes; `wait` and `until` take at most
  // kMaxWaitSeconds, so every step ends.
  static constexpr size_t kMaxScriptBytes = size_t(1) << 20;
  static constexpr double kMaxWaitSeconds = 3600;
  // Reads a script file; on failure says why (not a regular file, too large, unreadable).
  static bool read_script(const std::string& path, std::string& text, std::string& why);

  // A script parameter: `${NAME}` in the script reads VALUE (nightrun --param NAME=VALUE).
  void set_param(std::string name, std::string value);

  // Where `key NAME down|up` goes first: a router that takes the key (returns true) keeps it
  // from the input state, as the window sends Escape to the pause button.
  void set_key_router(std::function<bool(std::string_view key, bool down)> router) { key_router_ = std::move(router); }

  // Adds a command (modules and the game add theirs: "press", "input", ...).
  void add_command(std::string name, int min_args, int max_args, std::string usage, Run run);

  // Parses a whole script; on failure returns nullopt and fills `errors` ("line 3: ...").
  std::optional<std::vector<SessionStep>> parse(std::string_view text, std::vector<std::string>& errors) const;
  // Runs the steps; returns true when every step held.
  bool run(const std::vector<SessionStep>& steps);
  bool run_text(std::string_view text);

  // For commands: report a failed step (keeps the run going).
  void fail(const SessionStep& step, const std::string& why);
  World& world() { return world_; }
  std::ostream& out() { return out_; }
  JsonValue state() const;
  // Log lines written since the script started, oldest first.
  std::vector<const std::string*> log_since_start() const;
  const std::vector<std::string>& failures() const { return failures_; }

 private:
  struct Command {
    int min_args, max_args;
    std::string usage;
    Run run;
  };
  void add_builtins();

  World& world_;
  std::ostream& out_;
  std::map<std::string, Command, std::less<>> commands_;
  std::vector<std::string> failures_;
  std::map<std::string, std::string, std::less<>> params_;
  std::function<bool(std::string_view, bool)> key_router_;
  std::map<std::string, JsonValue, std::less<>> kept_;  // `keep NAME ...`: values to compare with later
  uint64_t log_start_ = 0;    // log lines written before the script started
  uint64_t sound_start_ = 0;  // sounds started before it
  size_t errors_start_ = 0;   // scene errors raised before it
};

}  // namespace nr
