// StartEvents: scene wiring that calls named operations when its object first starts, the way a
// button's click handlers call them when pressed ("onStart": the same entries as "onClick").
// Used for start-up calls such as fetching the remote configuration after the first-frame
// defaults have run.
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"
#include "engine/ui/event_handlers.h"

namespace nr {

class StartEvents : public Component {
  NR_COMPONENT(StartEvents, Component)
 public:
  void start() override;
  EventHandlers& on_start() { return on_start_; }
  void check_data(std::vector<std::string>& problems) const override { on_start_.check(problems); }

 private:
  NR_FIELD_AS("onStart", EventHandlers, on_start_,
              "handlers called when the object first starts (entries as in onClick)"){"onStart"};
};

}  // namespace nr
