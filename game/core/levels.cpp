#include "game/core/levels.h"

#include "engine/core/game_object.h"
#include "game/core/general_controller.h"
#include "game/missions/level_view.h"

namespace nr::game {

NR_REGISTER_COMPONENT(Levels)

void Levels::check_data(std::vector<std::string>& problems) const {
  // The level map offers levels 0 to 9 and the win of one opens the next: each needs its object.
  const size_t levels = size_t(GeneralController::kLastLevel) + 1;
  if (object().child_count() != levels)
    problems.push_back("needs " + std::to_string(levels) + " level objects (levels 0 to " +
                       std::to_string(GeneralController::kLastLevel) + "), has " + std::to_string(object().child_count()));
  for (size_t i = 0; i < object().child_count(); ++i)
    if (!object().child(i)->get_component<LevelView>())
      problems.push_back("level object " + std::to_string(i) + " (\"" + object().child(i)->name() + "\") has no LevelView");
}

}  // namespace nr::game
