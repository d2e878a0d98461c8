// FirebaseHandler: attaches the game to the push-messaging client on its first frame. Arriving
// tokens and messages only produce diagnostic lines; the registration token is neither logged
// nor kept. No fields.
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"

namespace nr {
struct TokenReceivedEventArgs;
struct MessageReceivedEventArgs;
}  // namespace nr

namespace nr::game {

class FirebaseHandler : public Component {
  NR_COMPONENT(FirebaseHandler, Component)
 public:
  void start() override;
  void OnTokenReceived(const TokenReceivedEventArgs& token);
  void OnMessageReceived(const MessageReceivedEventArgs& e);
};

}  // namespace nr::game
