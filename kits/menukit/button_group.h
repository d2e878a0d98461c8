// ButtonGroup: a row of buttons of which one is chosen (an option's values), the chosen one
// drawn in the selected colour and the others in the normal one.
// - The player's click (Select, bound to each button with its index) chooses and calls
//   on_changed with the index; set_selected() from code only chooses, as a slider set by code
//   calls no handler.
// - An index outside the buttons changes nothing and is logged.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/ui/button.h"
#include "engine/math/color.h"
#include "engine/reflect/ref_codec.h"
#include "engine/reflect/type_builder.h"
#include "engine/ui/event_handlers.h"

namespace nr {

// On the row's object; bind button i's click to Select(i).
class ButtonGroup : public Component {
  NR_COMPONENT(ButtonGroup, Component)
 public:
  NR_FIELD(std::vector<Ref<Button>>, buttons, "the choices, in order");
  NR_FIELD(Color, selected_color, "the chosen button's colour") = Color{0.88f, 0.63f, 0, 1};
  NR_FIELD(Color, normal_color, "the other buttons' colour") = Color{0.25f, 0.35f, 0.47f, 1};
  NR_FIELD(int, selected, "the chosen index") = 0;
  NR_FIELD(EventHandlers, on_changed, "called with the index the player chooses"){"on_changed", ArgKind::integer};

  static void reflect(TypeBuilder<ButtonGroup>& t);
  void check_data(std::vector<std::string>& problems) const override;
  void start() override;

  void Select(int index);
  // False (logged) for an index outside the buttons.
  bool set_selected(int index);
  int count() const { return int(buttons.size()); }

 private:
  void paint();
};

}  // namespace nr
