// StartingEffectSmall: one staged camera shot — a first camera with a typed caption, then after
// a set time a second camera with a second caption.
#pragma once

#include <string>

#include "game/core/game_elements.h"

namespace nr::game {

// On each shot of an ActivateMidScene (inactive until its turn).
//   cam1, cam2         the cameras of the first and the second half of the shot; cam1 shown and
//                      cam2 hidden in scene data
//   TextShow           the caption object, inactive in scene data, carrying a text widget and a
//                      UITextTypeWriter
//   obj1, obj2         the first and the second caption
//   camTime            seconds after the shot starts when the second half begins
//   objective_speed1,2 typing slowness of each caption (1 types 0.055 s per character)
//   isLightOff         the scene's main light (GeneralModel.MyDirectionalLight) is off during
//                      the shot; otherwise it is on
//   isForceStopped     written by the game: the shot was cut off and stays inert for the scene
class StartingEffectSmall : public GameElements {
  NR_COMPONENT(StartingEffectSmall, GameElements)
 public:
  Ref<GameObject> cam1;
  Ref<GameObject> cam2;
  Ref<GameObject> TextShow;
  std::string obj1;
  std::string obj2;
  float camTime = 0;
  float objective_speed1 = 1.0f;
  float objective_speed2 = 1.0f;
  bool isLightOff = false;
  bool isForceStopped = false;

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
