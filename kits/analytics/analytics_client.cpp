// AnalyticsClient: the recorded start-up builder, the key check, the session's events.
#include "kits/analytics/analytics_client.h"

#include <cctype>

#include "engine/core/world.h"
#include "engine/log/log.h"

namespace nr {

// Keeps the record of a simulated analytics session. A builder gathers options and notes each call
// in the client's call list, then build() hands the options and key to start(), which either
// refuses them or opens the session. Events are kept from then on, and the client's own diagnostic
// lines pass through say(), which filters them by the stored options.
const char* to_string(AnalyticsLogLevel level) {
  switch (level) {
    case AnalyticsLogLevel::verbose: return "verbose";
    case AnalyticsLogLevel::debug: return "debug";
    case AnalyticsLogLevel::info: return "info";
    case AnalyticsLogLevel::warn: return "warn";
    case AnalyticsLogLevel::error: return "error";
  }
  return "?";
}

AnalyticsBuilder::AnalyticsBuilder(AnalyticsClient& client) : client_(client) {
  client_.calls_.push_back("builder");
}

AnalyticsBuilder& AnalyticsBuilder::with_crash_reporting(bool on) {
  options_.crash_reporting = on;
  client_.calls_.push_back(std::string("with_crash_reporting ") + (on ? "true" : "false"));
  return *this;
}

AnalyticsBuilder& AnalyticsBuilder::with_logging(bool on) {
  options_.logging = on;
  client_.calls_.push_back(std::string("with_logging ") + (on ? "true" : "false"));
  return *this;
}

AnalyticsBuilder& AnalyticsBuilder::with_log_level(AnalyticsLogLevel level) {
  options_.log_level = level;
  client_.calls_.push_back(std::string("with_log_level ") + to_string(level));
  return *this;
}

AnalyticsBuilder& AnalyticsBuilder::with_messaging(bool on) {
  options_.messaging = on;
  client_.calls_.push_back(std::string("with_messaging ") + (on ? "true" : "false"));
  return *this;
}

// The call is recorded before the start is tried, so refused attempts appear in the list too. Just
// the presence of a key is written, not its text.
bool AnalyticsBuilder::build(std::string_view api_key) {
  client_.calls_.push_back(api_key.empty() ? "build (no key)" : "build (key given)");
  return client_.start(options_, api_key);
}

// Finds the existing service first, so repeated calls share one client and its session.
AnalyticsClient& AnalyticsClient::in(World& world) {
  if (auto* a = world.service<AnalyticsClient>()) return *a;
  return static_cast<AnalyticsClient&>(world.add_service(std::make_unique<AnalyticsClient>()));
}

// Checks form alone: exactly 20 characters, each an upper-case letter or a digit. A 19-character
// key or one with a lower-case letter or a dash is refused.
bool AnalyticsClient::valid_api_key(std::string_view key) {
  if (key.size() != 20) return false;
  // Read as unsigned char because the cctype functions have undefined behaviour for negative
  // values other than EOF.
  for (unsigned char c : key)
    if (!std::isupper(c) && !std::isdigit(c)) return false;
  return true;
}

AnalyticsBuilder AnalyticsClient::builder() { return AnalyticsBuilder(*this); }

bool AnalyticsClient::start(const AnalyticsOptions& options, std::string_view api_key) {
  // Returns before touching any state, so a second start leaves the running session's options and
  // key status as they were.
  if (started_) {
    log::warn("analytics: the client already runs; a second start is ignored");
    return false;
  }
  // Set before the form check, which lets dump_state() tell a refused key from a missing one.
  key_given_ = !api_key.empty();
  if (!valid_api_key(api_key)) {
    log::warn("analytics: the API key {}; the client is not started",
              api_key.empty() ? "is missing" : "does not have the form of 20 upper-case letters and digits");
    return false;
  }
  // Options are stored once the key has passed, so a refused start leaves the defaults in place
  // and can be tried again. They must be set before say() below, which filters by them.
  options_ = options;
  started_ = true;
  events_.push_back("session_start");
  say(AnalyticsLogLevel::info, fmt::format("analytics: session started (crash reporting {}, messaging {})",
                                           options_.crash_reporting ? "on" : "off",
                                           options_.messaging ? "on" : "off"));
  return true;
}

void AnalyticsClient::say(AnalyticsLogLevel level, const std::string& line) const {
  // Relies on the enum running from verbose up to error: with the level at warn, an info line is
  // dropped and an error line is written.
  if (!options_.logging || level < options_.log_level) return;
  log::write(level <= AnalyticsLogLevel::debug ? log::Level::debug
             : level == AnalyticsLogLevel::info ? log::Level::info
             : level == AnalyticsLogLevel::warn ? log::Level::warning
                                                : log::Level::error,
             line);
}

void AnalyticsClient::log_event(std::string name, std::vector<std::pair<std::string, std::string>> params) {
  if (!started_) return;
  // The line is written before the name is moved into the list, since the move may leave it empty.
  // The parameters are counted here but not stored.
  say(AnalyticsLogLevel::verbose, fmt::format("analytics: event {} ({} parameters)", name, params.size()));
  events_.push_back(std::move(name));
}

JsonValue AnalyticsClient::dump_state() const {
  JsonValue j = JsonValue::object();
  j.set("started", started_);
  // Three outcomes without showing the key: none given, accepted when the session runs, refused
  // when a key was given but nothing started.
  j.set("api_key", key_given_ ? (started_ ? "accepted" : "refused") : "none");
  j.set("crash_reporting", options_.crash_reporting);
  j.set("logging", options_.logging);
  j.set("log_level", to_string(options_.log_level));
  j.set("messaging", options_.messaging);
  JsonValue calls = JsonValue::array();
  for (auto& c : calls_) calls.push_back(c);
  j.set("calls", std::move(calls));
  JsonValue events = JsonValue::array();
  for (auto& e : events_) events.push_back(e);
  j.set("events", std::move(events));
  return j;
}

}  // namespace nr
