// FirebaseHandler: the push client's events, turned into diagnostic lines.
#include "game/services/firebase_handler.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "kits/messaging/push_messaging.h"

namespace nr::game {

NR_REGISTER_COMPONENT(FirebaseHandler)

namespace {

// A sender id comes from outside: control characters would let it forge log lines.
std::string printable(const std::string& text) {
  std::string out = text;
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return out;
}

}  // namespace

void FirebaseHandler::start() {
  PushMessaging& push = PushMessaging::in(world());
  Ref<FirebaseHandler> self(this);
  // Events reach this handler only while it can still react.
  auto reachable = [self]() -> FirebaseHandler* {
    FirebaseHandler* h = self.get();
    return h && h->can_react() && h->object().active_in_hierarchy() ? h : nullptr;
  };
  push.subscribe_token_received([reachable](const TokenReceivedEventArgs& t) {
    if (FirebaseHandler* h = reachable()) h->world().guarded(h, "OnTokenReceived", [&] { h->OnTokenReceived(t); });
  });
  push.subscribe_message_received([reachable](const MessageReceivedEventArgs& e) {
    if (FirebaseHandler* h = reachable()) h->world().guarded(h, "OnMessageReceived", [&] { h->OnMessageReceived(e); });
  });
}

void FirebaseHandler::OnTokenReceived(const TokenReceivedEventArgs&) {
  log::info("#qv Received a registration token");
}

void FirebaseHandler::OnMessageReceived(const MessageReceivedEventArgs& e) {
  log::info("#qv Received a new message from: {}", printable(e.message.from));
}

}  // namespace nr::game
