// StartEvents: the handlers run on the first frame.
#include "engine/ui/start_events.h"

namespace nr {

NR_REGISTER_COMPONENT(StartEvents)

void StartEvents::start() { on_start_.invoke(*this, "start"); }

}  // namespace nr
