// PushMessaging: the push-messaging client, a local simulator. The game subscribes to two
// events: token_received (the device's registration token, as a string) and message_received
// (a message with its sender id). Both arrive in this service's frame step on the main thread.
//
// Shortly after the first token handler subscribes (settings().token_frames), the client issues
// the device's registration token, as the real client does after registering; receive_token()
// and receive_message() let tests and session scripts ("push token", "push message") raise the
// events, delivered at the next frame. The client sends nothing. It never logs a token, and its
// session dump shows only how long each one was.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/service.h"
#include "kits/messaging/messaging_event.h"

namespace nr {

class World;
class SessionRunner;

struct PushMessage {
  std::string from;        // the sender id
  std::string message_id;
  std::string title, body;  // the notification, when the message carries one
  std::vector<std::pair<std::string, std::string>> data;
};

struct TokenReceivedEventArgs {
  std::string token;
};

struct MessageReceivedEventArgs {
  PushMessage message;
};

struct PushMessagingSettings {
  bool issue_token = true;  // register the device once someone listens for the token
  int token_frames = 5;
};

class PushMessaging : public Service {
 public:
  explicit PushMessaging(PushMessagingSettings settings = {}) : settings_(settings) {}

  // The world's client, added when missing. Call it from component steps.
  static PushMessaging& in(World& world);

  const char* service_name() const override { return "push_messaging"; }
  void frame_start(World& world) override;
  JsonValue dump_state() const override;

  void subscribe_token_received(MessagingEvent<TokenReceivedEventArgs>::Handler h);
  void subscribe_message_received(MessagingEvent<MessageReceivedEventArgs>::Handler h);
  size_t token_subscribers() const { return token_received_.subscribers(); }
  size_t message_subscribers() const { return message_received_.subscribers(); }

  // Raised at the next frame step.
  void receive_token(std::string token);
  void receive_message(PushMessage message);

  PushMessagingSettings& settings() { return settings_; }
  // What was delivered, without the tokens themselves ("token (152 characters)", "message from X").
  const std::vector<std::string>& delivered() const { return delivered_; }

 private:
  struct Pending {
    int64_t frame;
    bool is_token;
    std::string token;
    PushMessage message;
  };
  static std::string make_token();

  PushMessagingSettings settings_;
  MessagingEvent<TokenReceivedEventArgs> token_received_;
  MessagingEvent<MessageReceivedEventArgs> message_received_;
  std::vector<Pending> pending_;
  std::vector<std::string> delivered_;
  int64_t frame_ = 0;
  bool token_issued_ = false;
};

// "push token TOKEN" and "push message SENDER [TITLE [BODY]]".
void add_push_session_commands(SessionRunner& runner);

}  // namespace nr
