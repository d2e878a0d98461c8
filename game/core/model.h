// Model: holds the scene's five records.
//
// Scene fields: general, ui, level, sounds, hints (all required).
#pragma once

#include "game/core/game_elements.h"

namespace nr::game {

class GeneralModel;
class UIModel;
class LevelModel;
class SoundModel;
class HintModel;

class Model : public GameElements {
  NR_COMPONENT(Model, GameElements)
 public:
  Ref<GeneralModel> general;
  Ref<UIModel> ui;
  Ref<LevelModel> level;
  Ref<SoundModel> sounds;
  Ref<HintModel> hints;
  static void reflect(TypeBuilder<Model>& t);
};

}  // namespace nr::game
