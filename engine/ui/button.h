// Button: a widget the player taps; a tap runs its click handlers, in order.
//
// The player's tap arrives through UiSystem (click at a point, or press(button)), which runs the
// handlers only while the button is interactable and active. invoke_click() runs them as if it
// had been pressed, whatever its state, for screens that start with a button's choice.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/event_handlers.h"
#include "engine/ui/selectable.h"

namespace nr {

class Button : public Selectable {
  NR_COMPONENT(Button, Selectable)
 public:
  EventHandlers& on_click() { return on_click_; }
  const EventHandlers& on_click() const { return on_click_; }
  void invoke_click() { on_click_.invoke(*this, "click"); }

  void check_data(std::vector<std::string>& problems) const override { on_click_.check(problems); }

 private:
  NR_FIELD_AS("onClick", EventHandlers, on_click_,
              "the click handlers: [{\"target\": PATH, \"component\": TYPE, \"operation\": NAME, \"argument\": VALUE}, "
              "...] (see event_handlers.h)"){"onClick"};
};

}  // namespace nr
