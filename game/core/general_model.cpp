#include "game/core/general_model.h"

#include "engine/anim/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/missions/timer.h"

namespace nr::game {

NR_REGISTER_COMPONENT(GeneralModel)

void GeneralModel::reflect(TypeBuilder<GeneralModel>& t) {
  using M = GeneralModel;
  t.field("objText", &M::objText);
  t.field("panels", &M::panels);
  t.field("RateUsDialogue", &M::RateUsDialogue);
  t.field("objectives", &M::objectives);
  t.field("steeringControls", &M::steeringControls);
  t.field("player", &M::player);
  t.field("pressedSprites", &M::pressedSprites);
  t.field("timer", &M::timer);
  t.field("GamePlaySteers", &M::GamePlaySteers);
  t.field("camera_no", &M::camera_no);
  t.field("selected_player", &M::selected_player);
  t.field("selected_level", &M::selected_level);
  t.field("steerSaved", &M::steerSaved);
  t.field("isGameOver", &M::isGameOver);
  t.field("isLevelComplete", &M::isLevelComplete);
  t.field("TotalCashComplete", &M::TotalCashComplete);
  t.field("EarnedCashComplete", &M::EarnedCashComplete);
  t.field("TotalCashFailed", &M::TotalCashFailed);
  t.field("EarnedCashFailed", &M::EarnedCashFailed);
  t.field("TotalCashTimeUp", &M::TotalCashTimeUp);
  t.field("EarnedCashTimeUp", &M::EarnedCashTimeUp);
  t.field("isCalculateAwardOnFailed", &M::isCalculateAwardOnFailed);
  t.field("GamePlayCash", &M::GamePlayCash);
  t.field("GamePlayTotalCash", &M::GamePlayTotalCash);
  t.field("OpenButton", &M::OpenButton);
  t.field("DoorAnim", &M::DoorAnim);
  t.field("skipButton", &M::skipButton);
  t.field("MyPlayer", &M::MyPlayer);
  t.field("pickbtn", &M::pickbtn);
  t.field("threat", &M::threat);
  t.field("EnemyPosition", &M::EnemyPosition);
  t.field("Enemy", &M::Enemy);
  t.field("EnemyClown", &M::EnemyClown);
  t.field("EnemyDog", &M::EnemyDog);
  t.field("forceLevelComplete", &M::forceLevelComplete);
  t.field("RewardVideoPanel", &M::RewardVideoPanel);
  t.field("mainCameraFlash", &M::mainCameraFlash);
  t.field("ScreenObjText", &M::ScreenObjText);
  t.field("PickableItem", &M::PickableItem);
  t.field("EnemyCameraObj", &M::EnemyCameraObj);
  t.field("currentCamera", &M::currentCamera);
  t.field("MyDirectionalLight", &M::MyDirectionalLight);
  t.field("btnFire", &M::btnFire);
}

void GeneralModel::check_data(std::vector<std::string>& problems) const {
  if (panels.size() != size_t(kPanelCount))
    problems.push_back("panels: needs " + std::to_string(kPanelCount) + " entries (controls, pause, level complete, "
                       "level failed, time-up, last level complete, cut-scene, objective), has " +
                       std::to_string(panels.size()));
  for (size_t i = 0; i < panels.size(); ++i)
    if (!panels[i].was_set()) problems.push_back("panels[" + std::to_string(i) + "]: not set");
  if (player.empty()) problems.push_back("player: the vehicle roster is empty");
}

}  // namespace nr::game
