#include "game/missions/level_view.h"

namespace nr::game {

NR_REGISTER_COMPONENT(LevelView)

}  // namespace nr::game
