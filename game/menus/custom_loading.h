// CustomLoading: the timed loading overlay that menus put on screen at start-up, with the large
// banner shown over it.
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/template_ref.h"

namespace nr::game {

// On an object under the screen's canvas (the overlay is made its child, so it should draw
// over the rest of the screen).
class CustomLoading : public Component {
  NR_COMPONENT(CustomLoading, Component)
 public:
  NR_REQUIRED(TemplateRef, CustomLoadingPanel,
              "the overlay's template; it carries a DestroyMe, which hides the large banner and removes the overlay "
              "when its time is up");

  static void reflect(TypeBuilder<CustomLoading>& t);

  // Shows the large banner and covers the screen with the overlay for `time` seconds.
  void createCustomLoadingPanel(float time);
};

}  // namespace nr::game
