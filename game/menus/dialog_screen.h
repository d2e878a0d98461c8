// DialogScreen: one row of a table of dialog screens (which screen, its object, shown or not).
// A data shape for scene data; nothing operates on it.
#pragma once

#include "engine/core/game_object.h"
#include "engine/reflect/record.h"
#include "engine/reflect/ref_codec.h"
#include "game/menus/screen_name.h"

namespace nr::game {

struct DialogScreen {
  NR_RECORD(DialogScreen)
  NR_FIELD(ScreenName, _ScreenName, "which dialog screen this row is") = ScreenName::none;
  NR_FIELD(Ref<GameObject>, ScreenObject, "the screen's object");
  NR_FIELD(bool, isActive, "whether the screen is shown") = false;
};

}  // namespace nr::game
