// SteerArrows: the "arrow buttons" steering scheme: a left and a right arrow that steer fully
// while held (both at once steer straight), beside the pedals.
#pragma once

#include "game/hud/screen_control.h"

namespace nr::game {

// In a scene: on the arrow scheme's object (GeneralModel.GamePlaySteers[1]); `left` and `right`
// are its two arrow widgets. It feeds "Steer": -1 while only the left one is held, 1 while only
// the right one is, 0 otherwise. Held arrows show their own colour, idle ones are dimmed.
class SteerArrows : public ScreenControl {
  NR_COMPONENT(SteerArrows, ScreenControl)
 public:
  NR_REQUIRED(Ref<GameObject>, left, "the left arrow widget");
  NR_REQUIRED(Ref<GameObject>, right, "the right arrow widget");
  NR_FIELD(Color, idleTint, "an arrow's tint while nobody holds it") = Color{0.7f, 0.7f, 0.7f, 0.75f};

  void on_enable() override;
  void update() override;

 private:
  void let_go() override;
  bool held(const GameObject& arrow) const;
  void show(GameObject* arrow, bool held);

  float fed_ = 0;
};

}  // namespace nr::game
