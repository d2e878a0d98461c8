// MenuDialog: showing and closing a dialog.
#include "kits/menukit/menu_dialog.h"

#include "engine/core/game_object.h"

namespace nr {

NR_REGISTER_COMPONENT(MenuDialog)

void MenuDialog::reflect(TypeBuilder<MenuDialog>& t) {
  t.op("Show", &MenuDialog::Show);
  t.op("Close", &MenuDialog::Close);
}

void MenuDialog::Show() { object().set_active(true); }
void MenuDialog::Close() { object().set_active(false); }

}  // namespace nr
