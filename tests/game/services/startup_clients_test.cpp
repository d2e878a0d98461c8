// Push messaging and analytics start-up: subscriptions, the log lines of arriving tokens and
// messages (never the token itself), and the analytics builder's options.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "game/services/analytics_handler.h"
#include "game/services/firebase_handler.h"
#include "game/services/flurry_initializer.h"
#include "kits/analytics/analytics_client.h"
#include "kits/messaging/push_messaging.h"

namespace nr::test {
namespace {

// Checks the start-up components from outside: each is put on an object, one frame is stepped, and
// then the world's service is asked for its subscribers or calls and the log capture for its
// lines. The step matters, because the components subscribe or start their client in it. The
// captures also serve to prove absence, as neither a token's text nor the API key may reach the
// log.
TEST(StartUpClients, FirebaseHandlerLogsArrivalsButNeverTheToken) {
  log::set_stderr(false);
  log::LogCapture logs;
  World world;
  world.create_object("Firebase").add_component<game::FirebaseHandler>();
  world.step();
  PushMessaging& push = *world.service<PushMessaging>();
  EXPECT_EQ(push.token_subscribers(), 1u);
  EXPECT_EQ(push.message_subscribers(), 1u);
  // The device's own token arrives by itself after token_frames frames. Waiting one frame more
  // gets it counted before the test sends a second one.
  world.run_frames(push.settings().token_frames + 1);
  EXPECT_EQ(logs.count("#qv Received a registration token"), 1) << "the device's own token";

  push.receive_token("dQw4w9WgXcQ:APA91bSECRET");
  push.receive_message(PushMessage{"842377154231", "m1", "Night race", "Tonight only", {}});
  // This sender contains a line break. The handler must log it as a question mark, or the rest of
  // the text would begin a line that looks like a genuine entry.
  push.receive_message(PushMessage{"evil\n#qv forged line", "m2", "", "", {}});
  world.step();
  EXPECT_EQ(logs.count("#qv Received a registration token"), 2);
  EXPECT_FALSE(logs.contains("SECRET"));
  EXPECT_TRUE(logs.contains("#qv Received a new message from: 842377154231"));
  EXPECT_TRUE(logs.contains("#qv Received a new message from: evil?#qv forged line"));

  // The frame after destroy lets the removal complete, so the next message is sent when the
  // handler's subscription should be gone.
  world.destroy(*world.find("Firebase"));
  world.step();
  push.receive_message(PushMessage{"after", "m3", "", "", {}});
  world.step();
  EXPECT_FALSE(logs.contains("from: after")) << "a removed handler hears nothing";
  EXPECT_EQ(world.error_count(), 0u);
}

TEST(StartUpClients, FlurryInitializerStartsAnalyticsWithItsOptionsAndTheBuildKey) {
  log::set_stderr(false);
  log::LogCapture logs;
  World world;
  const std::string key = "QW7ERT2YUI9OPA5SDF3G";
  // The key is static and outlives this test, so its value is kept and put back for the tests that
  // follow.
  const std::string build_key = game::FlurryInitializer::api_key;
  game::FlurryInitializer::api_key = key;  // as the application sets it from the build
  auto& flurry = world.create_object("Flurry").add_component<game::FlurryInitializer>();
  // The component copied the key while it was being added, so restoring the static before the
  // first step does not change the key it starts with.
  game::FlurryInitializer::api_key = build_key;
  EXPECT_EQ(flurry.FLURRY_API_KEY, key);
  world.step();
  AnalyticsClient& client = *world.service<AnalyticsClient>();
  EXPECT_TRUE(client.started());
  // The builder's calls are compared in order. The last entry records only that a key was given,
  // which keeps the key itself out of the list.
  EXPECT_EQ(client.calls(), (std::vector<std::string>{"builder", "with_crash_reporting true", "with_logging true",
                                                      "with_log_level verbose", "with_messaging true",
                                                      "build (key given)"}));
  EXPECT_FALSE(logs.contains(key));
  game::AnalyticsHandler::SetAnalytics("level", "3", 1);
  EXPECT_EQ(client.events(), std::vector<std::string>{"session_start"}) << "SetAnalytics records nothing";
}

TEST(StartUpClients, WithoutAKeyTheAnalyticsClientStaysOff) {
  log::set_stderr(false);
  log::LogCapture logs;
  World world;
  auto& flurry = world.create_object("Flurry").add_component<game::FlurryInitializer>();
  // Must be cleared before the first step, when the component starts the client. The service still
  // exists afterwards and can be asked, but it reports that it has not started.
  flurry.FLURRY_API_KEY.clear();
  world.step();
  EXPECT_FALSE(world.service<AnalyticsClient>()->started());
  EXPECT_TRUE(logs.contains("analytics: the API key is missing; the client is not started"));
}

}  // namespace
}  // namespace nr::test
