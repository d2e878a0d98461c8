// The analytics client: its builder calls are recorded in order, only a key of the client's
// form starts it, it starts once, and the key never reaches the log or the dump.
#include "kits/analytics/analytics_client.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/log/log.h"

namespace nr {
namespace {

// Runs each key in a table through a new world and the same chain of builder calls, then reads
// back the start result, the recorded calls and the events. The recorded calls are compared first,
// before the repeated start goes through the builder again. The checks for a leaked key come last,
// so they also cover what the repeated start logs.
constexpr char kKey[] = "ZM4TWQ8HBN3JRX6VDLPA";

TEST(AnalyticsClient, StartsOnceWithAKeyOfItsFormAndNeverShowsTheKey) {
  log::set_stderr(false);
  struct Case {
    const char* key;
    bool starts;
  };
  // One key is accepted: 20 upper-case letters and digits. The others are empty, in lower case,
  // one character short, one too long, or hold a hyphen.
  const Case cases[] = {{kKey, true}, {"", false}, {"zm4twq8hbn3jrx6vdlpa", false}, {"ZM4TWQ8HBN3JRX6VDLP", false},
                        {"ZM4TWQ8HBN3JRX6VDLPA1", false}, {"ZM4TWQ8HBN3JRX6VDL-A", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    log::LogCapture logs;
    World world;
    AnalyticsClient& client = AnalyticsClient::in(world);
    EXPECT_EQ(client.builder()
                  .with_crash_reporting(true)
                  .with_logging(true)
                  .with_log_level(AnalyticsLogLevel::verbose)
                  .with_messaging(true)
                  .build(c.key),
              c.starts);
    EXPECT_EQ(client.started(), c.starts);
    // A refused start still records its whole chain, and the build entry says only whether a key
    // was given.
    EXPECT_EQ(client.calls(), (std::vector<std::string>{"builder", "with_crash_reporting true", "with_logging true",
                                                        "with_log_level verbose", "with_messaging true",
                                                        *c.key ? "build (key given)" : "build (no key)"}));
    if (c.starts) {
      EXPECT_TRUE(client.options().crash_reporting && client.options().messaging);
      EXPECT_FALSE(client.builder().build(kKey)) << "a second start is ignored";
      client.log_event("level_start");
      // The client puts session_start in by itself, and the refused second start adds no other.
      EXPECT_EQ(client.events(), (std::vector<std::string>{"session_start", "level_start"}));
    }
    // An empty key is skipped because a search for an empty string succeeds at position 0.
    if (*c.key) {
      EXPECT_FALSE(logs.contains(c.key));
      EXPECT_EQ(client.dump_state().dump().find(c.key), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace nr
