// The level's trigger volumes with real colliders: doors that need the current destination's
// key and complete it when opened, pick-ups that complete it, the danger zone's warning and the
// climb trigger that arms a second volume.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider.h"
#include "tests/game/missions/destination_fixture.h"

namespace nr::game::test {
namespace {

// A door at x = 0 and the given z: the animator on the door object (whose tag names the door)
// and the volume with its DoorScript.
std::string door(const char* name, const char* tag, float z) {
  // The name goes in twice, as the object's own name and at the end of the path in the
  // DoorScript's anim field. That path starts with Levels/L0, so a door built here works only
  // directly under level 0.
  const std::string n = name;
  return R"({"name": ")" + n + R"(", "tag": ")" + tag + R"(", "position": )" + vec(0, 0, z) +
         R"(, "components": [{"type": "Animator", "fields": {"parameters": [{"name": "OpenDoor", "type": "bool"}]}}],
      "children": [)" +
         trigger_box("Volume", vec(0, 0, 0), R"({"type": "DoorScript", "fields": {"anim": "Levels/L0/)" + n + R"("}})") +
         "]}";
}

// A pickable object at (x, 0, z): the object itself and, as its child, the reach volume.
std::string pickable(const char* name, float x, float z) {
  return R"({"name": ")" + std::string(name) + R"(", "position": )" + vec(x, 0, z) + R"(, "children": [)" +
         trigger_box("Reach", vec(0, 0, 0), "", "PickObj", 4) + "]}";
}

// The doors stand 50 apart along z, so a player moved to one of them is not in reach of the next.
// Shed's tag has no key field in these tests.
const std::string kDoors = door("MainDoor", "maindoor", 150) + ", " + door("Room1", "roomdoor1", 200) + ", " +
                           door("Room2", "roomdoor2", 250) + ", " + door("Room3", "roomdoor3", 300) + ", " +
                           door("Shed", "shed", 350);

// D0 is the destination under test and D1 is only there to follow it: when D0 completes,
// currentDestination goes from 0 to 1, otherwise it stays at 0. Each test calls load_level first,
// since the paths it uses exist only after that.
class Triggers : public DestinationLevel {
 protected:
  // Level 0: D0 with `fields`, then D1; the doors and whatever `more` adds are in the level.
  void load_level(const std::string& fields, const std::string& more = "") {
    // The comma goes in only with something after it; with an empty `more` a trailing one would
    // break the JSON list.
    load(level(0, "", destination("D0", fields) + ", " + destination("D1", ""), kDoors + (more.empty() ? "" : ", " + more)));
    play();
  }
  bool door_open(const char* name) { return comp<Animator>(std::string("Levels/L0/") + name)->get_bool("OpenDoor"); }
  void set_door(const char* name, bool open) { comp<Animator>(std::string("Levels/L0/") + name)->set_bool("OpenDoor", open); }
  // Far to the side of the volumes, which stand at x = 0 to 5, so moving here leaves whichever one
  // the player was in.
  static constexpr Vec3 kAway{-50, 0, 0};
};

TEST_F(Triggers, ADoorOpenedWithTheKeyCompletesTheDestinationThatAsksForIt) {
  // Two separate fields: the permission is the key, and isDestinationDoorOpen makes opening this
  // door count as completing D0.
  load_level(R"("mainDoorPermission": true, "isDestinationDoorOpen": true)");
  move_to("Cars/Car0", {0, 0, 150});
  EXPECT_TRUE(active("UI/OpenButton")) << "the key gives the door button";
  EXPECT_EQ(gm->DoorAnim.get(), comp<Animator>("Levels/L0/MainDoor"));
  EXPECT_FALSE(door_open("MainDoor")) << "the door waits for the button";
  EXPECT_EQ(current_level().currentDestination, 0);

  ASSERT_TRUE(press("UI/OpenButton"));
  EXPECT_TRUE(door_open("MainDoor"));
  EXPECT_FALSE(active("UI/OpenButton"));
  EXPECT_EQ(current_level().currentDestination, 1);
  EXPECT_TRUE(active("Levels/L0/Destinations/D1"));
}

TEST_F(Triggers, ARoomKeyOpensOnlyItsRoomAndTheRightRoomCompletes) {
  load_level(R"("roomDoor2Permission": true, "isDestinationRoom2Open": true)");
  move_to("Cars/Car0", {0, 0, 200});
  EXPECT_FALSE(active("UI/OpenButton")) << "room 1 needs its own key";
  // The player goes straight on from the refused room with no wait between, so the refusal at room
  // 1 must not hold back the button at room 2.
  move_to("Cars/Car0", {0, 0, 250});
  EXPECT_TRUE(active("UI/OpenButton"));
  ASSERT_TRUE(press("UI/OpenButton"));
  EXPECT_TRUE(door_open("Room2"));
  EXPECT_EQ(current_level().currentDestination, 1);
}

TEST_F(Triggers, WithoutTheKeyTheHintBoxSaysWhyAndASecondDoorWaitsForItToClose) {
  struct Case {
    const char* door;
    float z;
    const char* message;
  };
  const Case cases[] = {
      {"MainDoor", 150, "Cannot open, find the key and try again"},
      {"Room1", 200, "Can't open this room, you don't have the key"},
      {"Room2", 250, "Cannot open, find the key and try again"},
      {"Room3", 300, "Cannot open, find the key and try again"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.door);
    // A fresh level for each case, because a hint still open from the door before would keep the
    // next message from showing, as the second half of this test checks.
    load_level("");
    move_to("Cars/Car0", {0, 0, c.z});
    EXPECT_FALSE(active("UI/OpenButton"));
    EXPECT_FALSE(door_open(c.door));
    EXPECT_TRUE(active("UI/HintBox"));
    EXPECT_EQ(text_of("UI/HintText"), c.message);
  }

  // Room 1 first; the main door within the 4 seconds shows nothing new.
  load_level("");
  move_to("Cars/Car0", {0, 0, 200});
  const double t0 = world->time().time;
  move_to("Cars/Car0", {0, 0, 150});
  // Room 1 has to come first for this check: its message differs from the main door's, while rooms
  // 2 and 3 share the main door's text and a replaced message would go unnoticed.
  EXPECT_EQ(text_of("UI/HintText"), "Can't open this room, you don't have the key");
  while (world->time().time - t0 < 3.9) world->step();
  EXPECT_TRUE(active("UI/HintBox"));
  while (world->time().time - t0 < 4.1) world->step();
  EXPECT_FALSE(active("UI/HintBox"));
}

TEST_F(Triggers, ADoorOfAnotherKindIgnoresThePlayer) {
  // All four keys are held, so a missing key cannot be what keeps the button away.
  load_level(R"("mainDoorPermission": true, "roomDoor1Permission": true, "roomDoor2Permission": true,
                "roomDoor3Permission": true)");
  move_to("Cars/Car0", {0, 0, 350});
  EXPECT_FALSE(active("UI/OpenButton"));
  EXPECT_FALSE(active("UI/HintBox"));
  EXPECT_FALSE(door_open("Shed"));
}

TEST_F(Triggers, AnEnemyWalksThroughALockedDoorAndItClosesBehind) {
  load_level("");
  move_to("Walker", {0, 0, 150});
  EXPECT_TRUE(door_open("MainDoor"));
  EXPECT_FALSE(active("UI/HintBox")) << "no message for an enemy";
  move_to("Walker", {-50, 0, -40});
  EXPECT_FALSE(door_open("MainDoor"));
}

TEST_F(Triggers, TheClownLeavesDoorsOpen) {
  load_level("");
  // The same Walker with another tag, so the tag is the one difference from the test above.
  obj("Walker")->set_tag("clown");
  move_to("Walker", {0, 0, 150});
  EXPECT_TRUE(door_open("MainDoor"));
  move_to("Walker", {-50, 0, -40});
  EXPECT_TRUE(door_open("MainDoor"));
}

TEST_F(Triggers, LeavingTheDoorBeforePressingTakesTheButtonAwayAndClosesIt) {
  load_level(R"("mainDoorPermission": true, "isDestinationDoorOpen": true)");
  move_to("Cars/Car0", {0, 0, 150});
  ASSERT_TRUE(active("UI/OpenButton"));
  // The door is opened through the animator because pressing the button would complete D0 and hide
  // the button. Without this line the door would already be closed and the check after leaving
  // would prove nothing.
  set_door("MainDoor", true);
  move_to("Cars/Car0", kAway);
  EXPECT_FALSE(active("UI/OpenButton"));
  EXPECT_FALSE(door_open("MainDoor"));
  EXPECT_EQ(gm->DoorAnim.get(), comp<Animator>("Levels/L0/MainDoor")) << "the door at hand is kept";
  EXPECT_EQ(current_level().currentDestination, 0);
}

TEST_F(Triggers, PickingUpTheObjectInReachCompletesTheDestination) {
  load_level("", pickable("Ice", 0, 400));
  move_to("Cars/Car0", {0, 0, 400});
  EXPECT_TRUE(active("UI/Pick"));
  EXPECT_EQ(gm->PickableItem.get(), obj("Levels/L0/Ice")) << "the volume's parent is the object";

  ASSERT_TRUE(press("UI/Pick"));
  EXPECT_FALSE(active("Levels/L0/Ice"));
  EXPECT_FALSE(active("UI/Pick"));
  EXPECT_EQ(current_level().currentDestination, 1);
}

TEST_F(Triggers, WalkingAwayFromAPickableTakesTheButtonAndTheChoiceAway) {
  load_level("", pickable("Ice", 0, 400));
  move_to("Cars/Car0", {0, 0, 400});
  move_to("Cars/Car0", kAway);
  EXPECT_FALSE(active("UI/Pick"));
  // Unlike DoorAnim, which outlives the visit, PickableItem is emptied on leaving.
  EXPECT_FALSE(gm->PickableItem);
  EXPECT_EQ(current_level().currentDestination, 0);
}

TEST_F(Triggers, OfTwoOverlappingPickablesTheLastEnteredIsChosenAndLeavingEitherClears) {
  load_level("", pickable("Ice1", 0, 400) + ", " + pickable("Ice2", 5, 400));
  move_to("Cars/Car0", {-1.5f, 0, 400});  // in reach of Ice1 only
  EXPECT_EQ(gm->PickableItem.get(), obj("Levels/L0/Ice1"));
  move_to("Cars/Car0", {2.5f, 0, 400});   // both
  EXPECT_EQ(gm->PickableItem.get(), obj("Levels/L0/Ice2"));
  // At 6.5 the player is 1.5 from Ice2 and 6.5 from Ice1. The exit from Ice1 clears the choice
  // even though Ice2 is the one chosen and still in reach, so an exit is not matched against the
  // current choice.
  move_to("Cars/Car0", {6.5f, 0, 400});   // Ice2 only: Ice1 is left
  EXPECT_FALSE(active("UI/Pick"));
  EXPECT_FALSE(gm->PickableItem);
}

TEST_F(Triggers, TheDangerZoneWarnsWhileThePlayerIsInside) {
  const std::string zone = trigger_box("Transformers", vec(0, 0, 500), R"({"type": "DangerousArea"})", "Untagged", 6);
  load_level("", zone);
  AudioSource& warning = *comp<AudioSource>("Audio/Other2");
  // Nothing below moves the Walker out again, so the warning has to follow the player's exit
  // alone.
  move_to("Walker", {0, 0, 500});
  EXPECT_FALSE(warning.is_playing()) << "only the player is warned";
  move_to("Cars/Car0", {0, 0, 500});
  EXPECT_TRUE(warning.is_playing());
  EXPECT_EQ(warning.clip().name(), "danger_alarm");
  move_to("Cars/Car0", kAway);
  EXPECT_FALSE(warning.is_playing());
}

TEST_F(Triggers, TheClimbTriggerArmsItsSecondVolumeForGood) {
  const std::string climb =
      trigger_box("Edge", vec(0, 0, 600), R"({"type": "EdgeClimbTriggerActivate", "fields": {"triggerToActivate": "Levels/L0/Loft"}})") +
      R"(, {"name": "Loft", "position": [0, 6, 600], "components": [{"type": "BoxCollider", "enabled": false, "fields": {"is_trigger": true}}]})";
  load_level("", climb);
  // Only the collider starts disabled, not the Loft object, so the collider's own flag is what the
  // trigger has to change.
  BoxCollider& loft = *comp<BoxCollider>("Levels/L0/Loft");
  ASSERT_FALSE(loft.enabled());
  move_to("Walker", {0, 0, 600});
  EXPECT_TRUE(loft.enabled()) << "anything entering arms it";
  move_to("Walker", {-50, 0, -40});
  EXPECT_TRUE(loft.enabled());
}

}  // namespace
}  // namespace nr::game::test
