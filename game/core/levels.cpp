#include "game/core/levels.h"

#include "engine/core/game_object.h"
#include "game/missions/level_view.h"

namespace nr::game {

NR_REGISTER_COMPONENT(Levels)

void Levels::check_data(std::vector<std::string>& problems) const {
  for (size_t i = 0; i < object().child_count(); ++i)
    if (!object().child(i)->get_component<LevelView>())
      problems.push_back("level object " + std::to_string(i) + " (\"" + object().child(i)->name() + "\") has no LevelView");
}

}  // namespace nr::game
