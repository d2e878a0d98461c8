#include "engine/ui/start_events.h"

namespace nr {

NR_REGISTER_COMPONENT(StartEvents)

void StartEvents::reflect(TypeBuilder<StartEvents>& t) { t.field("onStart", &StartEvents::on_start_); }

void StartEvents::start() { on_start_.invoke(*this, "start"); }

}  // namespace nr
