// ObjectiveController: fills the objective panel's briefing texts for the level being played.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"
#include "game/missions/all_obj.h"

namespace nr {
class Text;
}

namespace nr::game {

// In a scene: on the objective panel. Objectives holds one AllObj per level, indexed by level
// number (entry 0 is level 0); the seven text widgets receive the chosen level's Story, bullets
// and lines on the first frame. LevelNumber is written by the game: the level shown (the level
// map's choice).
class ObjectiveController : public Component {
  NR_COMPONENT(ObjectiveController, Component)
 public:
  std::vector<AllObj> Objectives;
  Ref<Text> StoryText;
  Ref<Text> bullet1Text;
  Ref<Text> bullet2Text;
  Ref<Text> bullet3Text;
  Ref<Text> missionLineText;
  Ref<Text> line1Text;
  Ref<Text> line2Text;
  int LevelNumber = 0;

  static void reflect(TypeBuilder<ObjectiveController>& t);
  void start() override;
  void SetAllTheTexts(int val);
};

}  // namespace nr::game
