// Session-script commands for the two ad network simulators, so that a play-test can choose
// what the networks answer and press an ad's buttons:
//
//   ads mobile interstitial|rewarded|banner fill|no_fill|load_error
//   ads mobile show_fails|auto_close|video_watched true|false
//   ads placement fill fill|no_fill|load_error          (every placement)
//   ads placement fill PLACEMENT fill|no_fill|load_error
//   ads placement show_fails|auto_close true|false
//   ads placement result finished|skipped|failed        (how a self-closing ad ends)
//   ads close        the close button of the full-screen ad on top (either network)
//   ads click        a tap on the first network's full-screen ad
#pragma once

namespace nr {

class SessionRunner;

void add_ad_session_commands(SessionRunner& runner);

}  // namespace nr
