// ObjectiveController: the briefing texts of the chosen level.
#include "game/missions/objective_controller.h"

#include "engine/ui/text.h"
#include "game/menus/level_selection.h"

namespace nr::game {

NR_REGISTER_COMPONENT(ObjectiveController)

void ObjectiveController::reflect(TypeBuilder<ObjectiveController>& t) {
  using O = ObjectiveController;
  t.op("SetAllTheTexts", &O::SetAllTheTexts);
}

void ObjectiveController::start() {
  LevelNumber = LevelSelection::levelSelected;
  SetAllTheTexts(LevelNumber);
}

void ObjectiveController::SetAllTheTexts(int val) {
  // A level without a briefing entry is bad data: reported, and the texts stay as they are.
  const AllObj& o = at(Objectives, val);
  StoryText->set_text(o.Story);
  bullet1Text->set_text(o.bullet1);
  bullet2Text->set_text(o.bullet2);
  bullet3Text->set_text(o.bullet3);
  missionLineText->set_text(o.missionLine);
  line1Text->set_text(o.line1);
  line2Text->set_text(o.line2);
}

}  // namespace nr::game
