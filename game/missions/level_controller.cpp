// LevelController: the level choice and the destination chain.
#include "game/missions/level_controller.h"

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "game/core/controller.h"
#include "game/core/game.h"
#include "game/core/general_controller.h"
#include "game/core/general_model.h"
#include "game/core/level_model.h"
#include "game/core/levels.h"
#include "game/core/model.h"
#include "game/core/view.h"
#include "game/missions/destination_info.h"
#include "game/missions/level_view.h"

namespace nr::game {

NR_REGISTER_COMPONENT(LevelController)

void LevelController::reflect(TypeBuilder<LevelController>& t) {
  t.op("ActivateTheSelectedLevel", &LevelController::ActivateTheSelectedLevel);
  t.op("NextPointerActivation", &LevelController::NextPointerActivation);
  t.op("ActivateNextDestinationPoint", &LevelController::ActivateNextDestinationPoint);
  t.op("SetTheActiveLevelStartingPosition", &LevelController::SetTheActiveLevelStartingPosition);
}

void LevelController::start() {
  ActivateTheSelectedLevel();
  NextPointerActivation();
}

void LevelController::ActivateTheSelectedLevel() {
  GameObject& levels = game().view->level->object();
  const int selected = game().model->general->selected_level;
  // Activating the chosen level runs its LevelView at once, which publishes it as the current
  // level before the first destination is shown.
  for (size_t i = 0; i < levels.child_count(); ++i) levels.child(i)->set_active(int(i) == selected);
  if (selected < 0 || size_t(selected) >= levels.child_count())
    throw_scene_error("level " + std::to_string(selected) + " is not among the " +
                      std::to_string(levels.child_count()) + " level objects under Levels");
}

LevelView& LevelController::current_level() const { return *game().model->level->CurrentLevelInfo; }

void LevelController::NextPointerActivation() {
  LevelView& level = current_level();
  GameObject& destinations = *level.Destinations;
  // The completed destination goes first, then the new one comes, which runs its start actions.
  for (size_t i = 0; i < destinations.child_count(); ++i)
    destinations.child(i)->set_active(int(i) == level.currentDestination);
}

void LevelController::ActivateNextDestinationPoint() {
  LevelView& level = current_level();
  // A trigger, a pick-up or a door that arrives after the last destination must not win the
  // level again.
  if (level.currentDestination >= level.totalDestination) return;
  level.current_destination_info().DestinationComplete();
  level.currentDestination += 1;
  if (level.currentDestination >= level.totalDestination) {
    // The last destination stays active: the level is won.
    game().controller->general->LevelComplete();
    return;
  }
  NextPointerActivation();
}

void LevelController::SetTheActiveLevelStartingPosition() {
  GeneralModel& general = *game().model->general;
  GameObject& levels = game().view->level->object();
  GameObject* level_object = general.selected_level >= 0 ? levels.child(size_t(general.selected_level)) : nullptr;
  if (!level_object)
    throw_scene_error("level " + std::to_string(general.selected_level) + " is not among the level objects under Levels");
  auto* level = level_object->get_component<LevelView>();
  if (!level) throw_scene_error("level object " + level_object->path() + " has no LevelView");
  GameObject& car = *at(general.player, general.selected_player);
  const Transform& start = level->StartingPoint->transform();
  car.transform().set_position_and_rotation(start.position(), start.rotation());
}

}  // namespace nr::game
