// ObjectiveController: fills the objective panel's briefing texts for the level being played.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"
#include "game/core/general_controller.h"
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
  NR_FIELD_N(std::vector<AllObj>, Objectives, 10, "the briefing of each of the ten levels, by level number");
  NR_REQUIRED(Ref<Text>, StoryText, "shows Story");
  NR_REQUIRED(Ref<Text>, bullet1Text, "shows bullet1");
  NR_REQUIRED(Ref<Text>, bullet2Text, "shows bullet2");
  NR_REQUIRED(Ref<Text>, bullet3Text, "shows bullet3");
  NR_REQUIRED(Ref<Text>, missionLineText, "shows missionLine");
  NR_REQUIRED(Ref<Text>, line1Text, "shows line1");
  NR_REQUIRED(Ref<Text>, line2Text, "shows line2");
  NR_FIELD(int, LevelNumber, "state: the level briefed") = 0;

  static void reflect(TypeBuilder<ObjectiveController>& t);
  void start() override;
  void SetAllTheTexts(int val);
};

}  // namespace nr::game
