// ButtonGroup: one chosen button of a row.
#include "kits/menukit/button_group.h"

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace nr {

// Keeps one index into a list of buttons and colours their images to match. Select() goes through
// set_selected(), which checks the index and repaints, and then calls the handlers; start() paints
// the initial choice.
NR_REGISTER_COMPONENT(ButtonGroup)

void ButtonGroup::reflect(TypeBuilder<ButtonGroup>& t) { t.op("Select", &ButtonGroup::Select); }

void ButtonGroup::check_data(std::vector<std::string>& problems) const {
  if (buttons.empty()) problems.push_back("buttons: a button group needs at least one button");
  for (size_t i = 0; i < buttons.size(); ++i)
    if (!buttons[i].was_set()) problems.push_back("buttons[" + std::to_string(i) + "]: not set");
}

void ButtonGroup::start() { paint(); }

bool ButtonGroup::set_selected(int index) {
  if (index < 0 || index >= count()) {
    log::warn("{}: no choice {} among {}; {} stays chosen", object().path(), index, count(), selected);
    return false;
  }
  selected = index;
  paint();
  return true;
}

void ButtonGroup::Select(int index) {
  if (!set_selected(index)) return;
  const OpArg value = OpArg::of(index);
  // Handlers run after the index and colours have changed, so they can read the new choice from
  // the group. Choosing the current button again calls them too.
  on_changed.invoke(*this, "on_changed", &value);
}

void ButtonGroup::paint() {
  // A button that is gone or has no Image is skipped but keeps its index.
  for (int i = 0; i < count(); ++i)
    if (Button* b = buttons[size_t(i)].get())
      if (auto* image = b->object().get_component<Image>()) image->set_color(i == selected ? selected_color : normal_color);
}

}  // namespace nr
