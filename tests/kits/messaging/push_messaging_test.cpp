// The push-messaging client: the device token arrives a few frames after someone listens,
// raised events arrive at the next frame step, and neither the log nor the dump shows a token.
#include "kits/messaging/push_messaging.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/session/session_runner.h"

namespace nr {
namespace {

TEST(PushMessaging, TokenAndMessagesArriveOnLaterFramesAndTheTokenIsNotShown) {
  log::set_stderr(false);
  log::LogCapture logs;
  World world;
  PushMessaging& push = PushMessaging::in(world);
  std::vector<std::string> tokens, senders;
  push.subscribe_token_received([&](const TokenReceivedEventArgs& t) { tokens.push_back(t.token); });
  push.subscribe_message_received([&](const MessageReceivedEventArgs& e) { senders.push_back(e.message.from); });
  world.run_frames(push.settings().token_frames - 1);
  EXPECT_TRUE(tokens.empty());
  world.step();
  ASSERT_EQ(tokens.size(), 1u) << "the device registers once someone listens";
  EXPECT_GT(tokens[0].size(), 100u);

  std::ostringstream out;
  SessionRunner runner(world, out);
  add_push_session_commands(runner);
  ASSERT_TRUE(runner.run_text("push token secret-token-1\npush message 123456789012\n"));
  EXPECT_EQ(tokens.size(), 1u) << "raised events wait for the next frame step";
  world.step();
  EXPECT_EQ(tokens.back(), "secret-token-1");
  EXPECT_EQ(senders, std::vector<std::string>{"123456789012"});

  const std::string dump = push.dump_state().dump();
  EXPECT_EQ(dump.find("secret-token-1"), std::string::npos);
  EXPECT_EQ(dump.find(tokens[0]), std::string::npos);
  EXPECT_NE(dump.find("token (14 characters)"), std::string::npos);
  EXPECT_FALSE(logs.contains("secret-token-1"));
}

}  // namespace
}  // namespace nr
