// Buttons and their click handlers.
#include "engine/ui/button.h"

namespace nr {

NR_REGISTER_COMPONENT(Button)

void Button::reflect(TypeBuilder<Button>& t) { t.field("onClick", &Button::on_click_); }

}  // namespace nr
