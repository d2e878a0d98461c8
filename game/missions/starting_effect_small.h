// StartingEffectSmall: one staged camera shot — a first camera with a typed caption, then after
// a set time a second camera with a second caption.
#pragma once

#include <string>

#include "game/core/game_elements.h"

namespace nr::game {

// On each shot of an ActivateMidScene (inactive until its turn).
//   objective_speed1,2 typing slowness of each caption (1 types 0.055 s per character)
class StartingEffectSmall : public GameElements {
  NR_COMPONENT(StartingEffectSmall, GameElements)
 public:
  NR_REQUIRED(Ref<GameObject>, cam1, "the first camera");
  NR_REQUIRED(Ref<GameObject>, cam2, "the second camera");
  NR_REQUIRED(Ref<GameObject>, TextShow, "the caption widget");
  NR_FIELD(std::string, obj1, "the first caption");
  NR_FIELD(std::string, obj2, "the second caption");
  NR_FIELD(float, camTime, "seconds until the second camera") = 0;
  NR_FIELD(float, objective_speed1, "typing delay of the first caption") = 1.0f;
  NR_FIELD(float, objective_speed2, "typing delay of the second caption") = 1.0f;
  NR_FIELD(bool, isLightOff,
           "the scene's main light (GeneralModel.MyDirectionalLight) is off during the shot; otherwise it is on") =
      false;
  NR_FIELD(bool, isForceStopped, "written by the game: the shot was cut off and stays inert for the scene") = false;

  void on_enable() override;
  void on_disable() override;
  void check_data(std::vector<std::string>& problems) const override;
  static void reflect(TypeBuilder<StartingEffectSmall>& t);

 private:
  void ChangeCamera();
  // Puts a caption and its typing slowness on the caption's typewriter and shows it.
  void ShowCaption(const std::string& caption, float slowness);
};

}  // namespace nr::game
