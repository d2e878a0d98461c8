// The pilot in session scripts: "pilot SECONDS [DESTINATIONS]" lets the autoplay pilot play the
// running level, as a player would, until it is won or lost, or until DESTINATIONS more
// destinations have been reached; the step fails when SECONDS of unscaled time pass first. The
// pilot's lines ("autoplay: ...") go to the script's output.
#pragma once

namespace nr {
class SessionRunner;
}

namespace nr::game {

void add_autoplay_session_commands(SessionRunner& runner);

}  // namespace nr::game
