#include "game/core/general_model.h"

#include "engine/anim/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/missions/timer.h"

namespace nr::game {

NR_REGISTER_COMPONENT(GeneralModel)

void GeneralModel::check_data(std::vector<std::string>& problems) const {
  if (panels.size() != size_t(kPanelCount))
    problems.push_back("panels: needs " + std::to_string(kPanelCount) + " entries (controls, pause, level complete, "
                       "level failed, time-up, last level complete, cut-scene, objective), has " +
                       std::to_string(panels.size()));
  for (size_t i = 0; i < panels.size(); ++i)
    if (!panels[i].was_set()) problems.push_back("panels[" + std::to_string(i) + "]: not set");
  if (player.empty()) problems.push_back("player: the vehicle roster is empty");
}

}  // namespace nr::game
