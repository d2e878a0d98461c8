// DoorScript: enemies pass, the player needs the destination's key and presses the door button.
#include "game/missions/door_script.h"

#include <string_view>

#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "engine/ui/button.h"
#include "game/core/controller.h"
#include "game/core/game.h"
#include "game/core/general_model.h"
#include "game/core/level_model.h"
#include "game/core/model.h"
#include "game/missions/hint_controller.h"
#include "game/missions/level_view.h"

namespace nr::game {

// Translates trigger contacts into the animator's OpenDoor bool or, for the player, into an offer.
// A player's entry opens nothing here: it stores this door in GeneralModel and shows the shared
// button, or shows a hint when the key is missing. Leaving clears the bool and hides the button.
NR_REGISTER_COMPONENT(DoorScript)

namespace {

constexpr const char* kOpenDoor = "OpenDoor";

struct DoorKey {
  const char* tag;
  // Names which LevelView flag to test, not its value, so each entry reads the flag afresh from
  // the current level.
  bool LevelView::*permission;
  const char* message;
};

constexpr DoorKey kDoorKeys[] = {
    {"maindoor", &LevelView::isOpenPermissionMainDoor, "Cannot open, find the key and try again"},
    {"roomdoor1", &LevelView::isOpenPermissionRoom1, "Can't open this room, you don't have the key"},
    {"roomdoor2", &LevelView::isOpenPermissionRoom2, "Cannot open, find the key and try again"},
    {"roomdoor3", &LevelView::isOpenPermissionRoom3, "Cannot open, find the key and try again"},
};

// The result points into the static table, so it stays valid; null means the tag is not listed.
const DoorKey* key_for(const GameObject& door) {
  for (const DoorKey& k : kDoorKeys)
    if (door.compare_tag(k.tag)) return &k;
  return nullptr;
}

}  // namespace

void DoorScript::on_trigger_enter(Collider& other) {
  const GameObject& who = other.object();
  // An enemy walks through any door; the clown too (it leaves doors open behind it as well).
  if (who.compare_tag("Flesh") || who.compare_tag("clown")) {
    anim->set_bool(kOpenDoor, true);
    return;
  }
  if (!who.compare_tag("Player")) return;
  Animator& door = *anim;
  const DoorKey* key = key_for(door.object());
  if (!key) return;
  LevelView& level = *game().model->level->CurrentLevelInfo;
  if (level.*(key->permission)) {
    GeneralModel& general = *game().model->general;
    // Stored before the button is shown, so the button does not appear while DoorAnim still holds
    // an earlier door.
    general.DoorAnim = &door;
    general.OpenButton->object().set_active(true);
  } else {
    game().controller->hint->ShowHintBox(key->message, kNoKeyHintTime);
  }
}

void DoorScript::on_trigger_exit(Collider& other) {
  const GameObject& who = other.object();
  if (who.compare_tag("Flesh")) {
    anim->set_bool(kOpenDoor, false);
  } else if (who.compare_tag("Player")) {
    anim->set_bool(kOpenDoor, false);
    // The door stays in DoorAnim; only the button goes.
    GameObject& button = game().model->general->OpenButton->object();
    if (button.active_self()) button.set_active(false);
  } else if (who.compare_tag("clown")) {
    anim->set_bool(kOpenDoor, true);
  }
}

}  // namespace nr::game
