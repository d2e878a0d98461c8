// MenuWindow: opening and closing a menu window.
#include "kits/menukit/menu_window.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"

namespace nr {

// Shows and hides the content object, with a click sound. Open() activates the content before it
// calls opened() and then on_opened, so handlers find the widgets already filled by a derived
// window.
NR_REGISTER_COMPONENT(MenuWindow)

void MenuWindow::reflect(TypeBuilder<MenuWindow>& t) {
  t.op("Open", &MenuWindow::Open);
  t.op("Close", &MenuWindow::Close);
  t.op("Toggle", &MenuWindow::Toggle);
}

void MenuWindow::play_click() {
  // Source and clip are both optional; without either the window works silently.
  if (AudioSource* s = sound.get(); s && click) s->play_one_shot(click);
}

bool MenuWindow::is_open() const {
  const GameObject* c = content.get();
  return c && c->active_self();
}

void MenuWindow::Open() {
  play_click();
  content->set_active(true);
  opened();
  on_opened.invoke(*this, "on_opened");
}

void MenuWindow::Close() {
  play_click();
  content->set_active(false);
}

void MenuWindow::Toggle() { is_open() ? Close() : Open(); }

}  // namespace nr
