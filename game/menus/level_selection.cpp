#include "game/menus/level_selection.h"

#include "engine/session/session_globals.h"

namespace nr::game {

NR_REGISTER_COMPONENT(LevelSelection)

namespace {
const bool registered = [] {
  SessionGlobals::add_variable("LevelSelection.levelSelected", &LevelSelection::levelSelected);
  SessionGlobals::add_variable("LevelSelection.isTimeUp", &LevelSelection::isTimeUp);
  return true;
}();
}  // namespace

}  // namespace nr::game
