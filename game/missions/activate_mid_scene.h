// ActivateMidScene: a staged sequence of camera shots in the middle of a level.
#pragma once

#include <vector>

#include "engine/sequence/sequence.h"
#include "game/core/game_elements.h"

namespace nr::game {

// On an inactive object that scene data switches on mid-level (a destination's temporary
// activation, for instance); it plays its shots and switches itself off at the end.
//   currentEffect written by the game: the shot shown
// Bind a skip button to StoppingEffect. Switching the object off at any time cuts the shot in
// progress for good (it will not switch cameras, even if shown again) and hides the hint box.
class ActivateMidScene : public GameElements {
  NR_COMPONENT(ActivateMidScene, GameElements)
 public:
  NR_FIELD(std::vector<Ref<GameObject>>, Effects,
           "the shots, in order, each carrying a StartingEffectSmall, inactive until its turn");
  NR_FIELD(std::vector<float>, timeToActive, "how long each shot stays, in seconds; one entry per shot");
  NR_FIELD(int, currentEffect, "state: the shot shown") = 0;
  NR_FIELD(bool, forceStopped, "written by the game: the sequence has been switched off") = false;

  void StoppingEffect();
  void ForceStoped();

  void on_enable() override;
  void on_disable() override;
  void check_data(std::vector<std::string>& problems) const override;
  static void reflect(TypeBuilder<ActivateMidScene>& t);

 private:
  Sequence StartEffect();
};

}  // namespace nr::game
