// PushMessaging: queued token and message events, the device token, the session commands.
#include "kits/messaging/push_messaging.h"

#include <algorithm>
#include <random>

#include "engine/core/world.h"
#include "engine/session/session_runner.h"

namespace nr {

// Queues push tokens and messages and hands them to subscribers in a later frame. in() finds the
// service in the world or adds it on first use. Subscribing and receiving put entries with a due
// frame into pending_; frame_start() advances frame_, takes out the due entries, notes them in
// delivered_ and raises their events. The session commands feed the same queue, so scripted input
// takes the same path.
PushMessaging& PushMessaging::in(World& world) {
  if (auto* p = world.service<PushMessaging>()) return *p;
  return static_cast<PushMessaging&>(world.add_service(std::make_unique<PushMessaging>()));
}

// Builds 22 random characters, the fixed 7 and 134 more, 163 in all.
std::string PushMessaging::make_token() {
  // The shape of a registration token: an instance id, a colon and a long opaque part.
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::random_device rd;
  std::mt19937 gen(rd());
  // Both bounds are inclusive: 0 to 63 covers the 64 characters and leaves out the terminating
  // null.
  std::uniform_int_distribution<int> pick(0, 63);
  std::string t;
  for (int i = 0; i < 22; ++i) t += kChars[pick(gen)];
  t += ":APA91b";
  for (int i = 0; i < 134; ++i) t += kChars[pick(gen)];
  return t;
}

void PushMessaging::subscribe_token_received(MessagingEvent<TokenReceivedEventArgs>::Handler h) {
  token_received_.subscribe(std::move(h));
  // The first subscription queues the token and later ones do not, so a handler added after its
  // delivery does not hear of it. With token_frames 3, subscribing at frame 10 makes it due at
  // frame 13; zero or less counts as 1.
  if (settings_.issue_token && !token_issued_) {
    token_issued_ = true;
    pending_.push_back({frame_ + std::max(settings_.token_frames, 1), true, make_token(), {}});
  }
}

void PushMessaging::subscribe_message_received(MessagingEvent<MessageReceivedEventArgs>::Handler h) {
  message_received_.subscribe(std::move(h));
}

// Due at the next frame_start(), so no handler runs inside the caller.
void PushMessaging::receive_token(std::string token) { pending_.push_back({frame_ + 1, true, std::move(token), {}}); }

void PushMessaging::receive_message(PushMessage message) {
  pending_.push_back({frame_ + 1, false, {}, std::move(message)});
}

void PushMessaging::frame_start(World&) {
  ++frame_;
  // Due entries are moved out before any handler runs, because a handler may receive or subscribe
  // and so add to pending_, which would invalidate the iterator. What it adds waits for a later
  // frame.
  std::vector<Pending> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->frame <= frame_) {
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  for (Pending& p : due) {
    if (p.is_token) {
      // Noted before the token is moved into the event, and only by its length.
      delivered_.push_back("token (" + std::to_string(p.token.size()) + " characters)");
      token_received_.raise(TokenReceivedEventArgs{std::move(p.token)});
    } else {
      delivered_.push_back("message from " + p.message.from);
      message_received_.raise(MessageReceivedEventArgs{std::move(p.message)});
    }
  }
}

JsonValue PushMessaging::dump_state() const {
  JsonValue j = JsonValue::object();
  j.set("token_subscribers", int(token_received_.subscribers()));
  j.set("message_subscribers", int(message_received_.subscribers()));
  JsonValue d = JsonValue::array();
  for (auto& line : delivered_) d.push_back(line);
  j.set("delivered", std::move(d));
  return j;
}

void add_push_session_commands(SessionRunner& runner) {
  runner.add_command("push", 2, 4, "push token TOKEN | push message SENDER [TITLE [BODY]]",
                     [](SessionRunner& r, const SessionStep& s) {
                       PushMessaging& push = PushMessaging::in(r.world());
                       if (s.args[0] == "token") {
                         // The limits 2 and 4 span both forms, so the token form checks its own
                         // count.
                         if (s.args.size() != 2) return r.fail(s, "usage: push token TOKEN");
                         return push.receive_token(s.args[1]);
                       }
                       if (s.args[0] == "message") {
                         PushMessage m;
                         m.from = s.args[1];
                         if (s.args.size() > 2) m.title = s.args[2];
                         if (s.args.size() > 3) m.body = s.args[3];
                         return push.receive_message(std::move(m));
                       }
                       r.fail(s, "unknown push command \"" + s.args[0] + "\"");
                     });
}

}  // namespace nr
