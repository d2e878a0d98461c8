// MenuDialog: a message dialog of a menu: an object shown over the menu, with one text widget
// that callers may write before showing it.
#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/ui/text.h"
#include "engine/reflect/ref_codec.h"
#include "engine/reflect/type_builder.h"

namespace nr {

// On the dialog's root object (shown and hidden with it). Bind its close button to Close.
class MenuDialog : public Component {
  NR_COMPONENT(MenuDialog, Component)
 public:
  NR_REQUIRED(Ref<Text>, text, "the dialog's message");

  static void reflect(TypeBuilder<MenuDialog>& t);

  // The message widget; null when it has gone.
  Text* text_widget() const { return text.get(); }
  void Show();
  void Close();
};

}  // namespace nr
