// LevelController: shows the chosen level, walks its destination chain one destination at a
// time, and puts the vehicle at the level's starting point when the opening ends.
//
// In a scene: one per gameplay scene, `controller.level` of the hub. Its field isControlSwitch
// is kept for the scenes that set it; nothing reads it.
#pragma once

#include "game/core/game_elements.h"

namespace nr::game {

class LevelView;

class LevelController : public GameElements {
  NR_COMPONENT(LevelController, GameElements)
 public:
  NR_FIELD(bool, isControlSwitch, "kept for scenes that set it; nothing reads it") = false;

  // Activates only the level object of GeneralModel.selected_level under Levels.
  void ActivateTheSelectedLevel();
  // Completes the current destination and makes the next one current; after the last one the
  // level is won. Once the chain is complete it does nothing.
  void ActivateNextDestinationPoint();
  // Puts the roster car in use at the starting point of the level being played.
  void SetTheActiveLevelStartingPosition();

  void start() override;
  static void reflect(TypeBuilder<LevelController>& t);

 private:
  // Activates only the current destination of the current level.
  void NextPointerActivation();
  LevelView& current_level() const;
};

}  // namespace nr::game
