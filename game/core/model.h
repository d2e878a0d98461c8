// Model: holds the scene's five records.
#pragma once

#include "game/core/game_elements.h"

namespace nr::game {

// Names alone suffice for the references below; code that reads a record's fields includes that
// record's header too.
class GeneralModel;
class UIModel;
class LevelModel;
class SoundModel;
class HintModel;

class Model : public GameElements {
  NR_COMPONENT(Model, GameElements)
 public:
  // DestinationGuide tests this reference before following it each frame, and draws nothing while
  // it is empty.
  NR_REQUIRED(Ref<GeneralModel>, general, "the level flow's shared state");
  NR_REQUIRED(Ref<UIModel>, ui, "the volume sliders");
  NR_REQUIRED(Ref<LevelModel>, level, "the level being played");
  NR_REQUIRED(Ref<SoundModel>, sounds, "the level's sources and clips");
  NR_REQUIRED(Ref<HintModel>, hints, "the hint and cash boxes");
};

}  // namespace nr::game
