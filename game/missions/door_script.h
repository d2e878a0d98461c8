// DoorScript: a door that opens by itself for enemies and, for the player, only with the key the
// current destination grants; with the key it offers the door button, without it the hint box
// says why.
//
// In a scene: on the object with the door's trigger volume. anim is the door's animator (bool
// parameter "OpenDoor"); the tag of the animator's object says which door it is: "maindoor",
// "roomdoor1", "roomdoor2" or "roomdoor3" (any other tag ignores the player). isOpenPermission is
// kept for the scenes that set it; the keys come from the current destination.
#pragma once

#include "game/core/game_elements.h"

namespace nr {
class Animator;
}

namespace nr::game {

class DoorScript : public GameElements {
  NR_COMPONENT(DoorScript, GameElements)
 public:
  NR_REQUIRED(Ref<Animator>, anim,
              "the door's animator (bool \"OpenDoor\"); its object's tag names the door: \"maindoor\", "
              "\"roomdoor1\"..\"roomdoor3\"");
  NR_FIELD(bool, isOpenPermission, "kept for scenes that set it; the keys come from the current destination") = false;

  // How long the hint box explains a missing key.
  static constexpr float kNoKeyHintTime = 4.0f;

  void on_trigger_enter(Collider& other) override;
  void on_trigger_exit(Collider& other) override;
};

}  // namespace nr::game
