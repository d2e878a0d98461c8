/*
 * Sets the stored volumes when the mission screen starts, then routes its buttons by name, loading
 * scenes directly for the level map and main menu but going through the shared SceneController for
 * weapon selection.
 */
#include "game/menus/mission_selection.h"

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/scene/scene_manager.h"
#include "game/menus/menu_support.h"
#include "game/menus/scene_controller.h"

namespace nr::game {

NR_REGISTER_COMPONENT(MissionSelection)

void MissionSelection::reflect(TypeBuilder<MissionSelection>& t) { t.op("BtnEvents", &MissionSelection::BtnEvents); }

void MissionSelection::start() { apply_menu_volumes(world(), &*ad); }

void MissionSelection::BtnEvents(const std::string& name) {
  // Plays before the name is compared, so an unmatched name clicks and does nothing else.
  ad->play_one_shot(btnclick);
  if (name == "Levels") {
    world().scenes().load("LevelSelection");
  } else if (name == "Missions") {
    // The navigator that carries the task-based level and weapon lives from its first scene on.
    if (SceneController* nav = SceneController::instance.get())
      nav->OpenWeaponSelectionScene();
    else
      log::warn("{}: no SceneController in this run; the task-based levels cannot open", object().path());
  } else if (name == "Back") {
    world().scenes().load("MainMenu");
  }
}

}  // namespace nr::game
