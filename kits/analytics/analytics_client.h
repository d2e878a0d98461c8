// AnalyticsClient: the analytics client with crash reporting, a local simulator. The game
// starts it once through its start-up builder:
//
//   client.builder().with_crash_reporting(true).with_logging(true)
//         .with_log_level(AnalyticsLogLevel::verbose).with_messaging(true).build(api_key);
//
// Every builder call is recorded in order (calls()), and build() starts a session when the API
// key has the client's form (20 upper-case letters and digits). The key itself is never logged,
// recorded or shown in a dump: only whether one was given and whether it was accepted. Events
// logged after the start are recorded by name; with logging on, the client writes its own
// diagnostic lines at the chosen level (verbose: debug lines too).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/service.h"

namespace nr {

class World;
class AnalyticsClient;

enum class AnalyticsLogLevel { verbose, debug, info, warn, error };

const char* to_string(AnalyticsLogLevel level);

struct AnalyticsOptions {
  bool crash_reporting = false;
  bool logging = false;
  AnalyticsLogLevel log_level = AnalyticsLogLevel::warn;
  bool messaging = false;
};

class AnalyticsBuilder {
 public:
  explicit AnalyticsBuilder(AnalyticsClient& client);
  AnalyticsBuilder& with_crash_reporting(bool on);
  AnalyticsBuilder& with_logging(bool on);
  AnalyticsBuilder& with_log_level(AnalyticsLogLevel level);
  AnalyticsBuilder& with_messaging(bool on);
  // Starts the client with these options. False (and logged, without the key) when the key
  // does not have the client's form or the client already runs.
  bool build(std::string_view api_key);

 private:
  AnalyticsClient& client_;
  AnalyticsOptions options_;
};

class AnalyticsClient : public Service {
 public:
  // The world's client, added when missing. Call it from component steps.
  static AnalyticsClient& in(World& world);
  static bool valid_api_key(std::string_view key);

  const char* service_name() const override { return "analytics"; }
  JsonValue dump_state() const override;

  AnalyticsBuilder builder();
  bool started() const { return started_; }
  const AnalyticsOptions& options() const { return options_; }
  // Builder calls and session events in order ("with_crash_reporting true", "build (key given)").
  const std::vector<std::string>& calls() const { return calls_; }

  // Records an event of a running session (ignored before the start).
  void log_event(std::string name, std::vector<std::pair<std::string, std::string>> params = {});
  const std::vector<std::string>& events() const { return events_; }

 private:
  friend class AnalyticsBuilder;
  bool start(const AnalyticsOptions& options, std::string_view api_key);
  void say(AnalyticsLogLevel level, const std::string& line) const;

  AnalyticsOptions options_;
  bool started_ = false;
  bool key_given_ = false;
  std::vector<std::string> calls_;
  std::vector<std::string> events_;
};

}  // namespace nr
