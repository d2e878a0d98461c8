// LoadingSplash: the start-up splash. It waits a few seconds of game time and opens the main menu.
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"

namespace nr::game {

// On the splash scene's root object. No fields.
class LoadingSplash : public Component {
  NR_COMPONENT(LoadingSplash, Component)
 public:
  static constexpr double kSplashSeconds = 5.0;
  void start() override;

 private:
  Sequence OpenMainMenu();
};

}  // namespace nr::game
