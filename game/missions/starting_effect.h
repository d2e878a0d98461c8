// StartingEffect: a level's staged opening or ending sequence — step objects shown one after
// another, each for its own time, which the skip button advances step by step.
#pragma once

#include <vector>

#include "engine/sequence/sequence.h"
#include "game/core/game_elements.h"

namespace nr::game {

// On the object named by a level's LevelView.StartingEffects (opening) or EndingEffects (ending),
// inactive in scene data; activating it plays it from the first step.
// The skip button (GeneralController.StopEffect) calls StoppingEffect. An empty Effects list
// ends at once.
class StartingEffect : public GameElements {
  NR_COMPONENT(StartingEffect, GameElements)
 public:
  NR_FIELD(std::vector<Ref<GameObject>>, Effects, "the step objects, in order, each inactive until its turn");
  NR_FIELD(std::vector<float>, timeToActive, "how long each step stays, in seconds; one entry per step");
  NR_FIELD(bool, isStartingEffect,
           "the opening — at its end the player's body is switched in, the enemies are let loose, the car is put at "
           "the starting point, the first destination's enemies are applied, and 1 s later the controls are given; "
           "false: the ending — at its end the level's win panel is shown (the last step stays on screen)") = false;
  NR_FIELD(int, currentEffect, "written by the game: the step shown") = 0;

  // Skip: the step shown is replaced at once by the next one, or the sequence ends.
  void StoppingEffect();

  void on_enable() override;
  void check_data(std::vector<std::string>& problems) const override;
  static void reflect(TypeBuilder<StartingEffect>& t);

 private:
  Sequence StartEffect();
  void ActivateControls();
  void ActivatingPlayerAndEnemies();
  void EndEffect();
};

}  // namespace nr::game
