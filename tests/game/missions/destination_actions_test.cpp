// The destination actions: what a destination does when it becomes current (player switch,
// custom vehicle, door keys and door completions, objective line, allowed enemies, the lists at
// the start) and when it is reached (hint and cash boxes, fades, lists at once or delayed,
// temporary objects, cash texts). The destination under test is D1 of a three-destination level,
// so that it becomes current by the chain moving on.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/animator.h"
#include "kits/fps/ai.h"
#include "kits/fps/player_weapons.h"
#include "tests/game/missions/destination_fixture.h"

namespace nr::game::test {
namespace {

// Props of the level the lists switch: A and B start hidden, C and D shown.
const char* kThings = R"({"name": "Things", "children": [{"name": "A", "active": false}, {"name": "B", "active": false},
    {"name": "C"}, {"name": "D"}]})";

// Each test loads a level, completes D0 with reach_current() and looks at what D1 did. D0 carries
// no fields in load_with(), so an effect seen afterwards comes from D1 becoming current or, after
// a second reach_current(), from D1 being completed.
class Actions : public DestinationLevel {
 protected:
  // Loads level 0 with D1 carrying `fields`, and makes D1 current.
  void load_with(const std::string& fields, int level_number = 0) {
    // Plain levels fill the places below `level_number`, so that the level under test sits at the
    // index that levelSelected names. For 9, L0 to L8 are plain and L9 is the one with D1.
    std::string levels;
    for (int i = 0; i < level_number; ++i) levels += plain_level(i) + ", ";
    levels += level(level_number, "",
                    destination("D0", "") + ", " + destination("D1", fields) + ", " + destination("D2", ""), kThings);
    load(levels, level_number);
    play();
    reach_current();
    ASSERT_EQ(current_level().currentDestination, 1);
  }
  // The player gets out of (or into) the car at once, as a destination's switch would.
  void call_switch() { world->guarded(change, "test", [&] { change->ChangePlayer(); }); }
  // The path follows the level chosen by the last load. The lists inside `fields` are written with
  // a fixed "Levels/L0", so tests that use both must stay on level 0.
  std::string thing(const char* name) const {
    return "Levels/L" + std::to_string(LevelSelection::levelSelected) + "/Things/" + name;
  }
  // Runs frames until `seconds` of game time have passed since `from`.
  void advance_to(double from, double seconds) {
    while (world->time().time - from < seconds) world->step();
  }
};

// ---- when it becomes current

// Out of the garage's car 2 on foot at D1, back in at D2: the switch moves the bodies and
// records the body in PlayerChange only; selected_player stays the car in use.
TEST_F(Actions, PlayerSwitchGetsOutOfTheCarInUseAndBackIn) {
  // Four destinations, so that D2 can become current and act without being the last one of the
  // level. The arguments 0 and 2 are the level and the garage's car.
  load(level(0, "",
             destination("D0", "") + ", " + destination("D1", R"("isPlayerChange": true)") + ", " +
                 destination("D2", R"("isPlayerChange": true)") + ", " + destination("D3", "")),
       0, 2);
  play();
  // A place the fixture uses for nothing else. The soldier appearing at x 30, z 12 shows that he
  // took it from the car at the moment of the switch.
  obj("Cars/Car2")->transform().set_position({30, 0, 12});
  reach_current();
  EXPECT_FALSE(active("Cars/Car2"));
  EXPECT_TRUE(active("Soldier"));
  EXPECT_EQ(change->SelectedPlayer, PlayerChange::kOnFoot);
  EXPECT_EQ(gm->selected_player, 2) << "the roster index of the car in use";
  Vec3 man = obj("Soldier")->transform().position();
  EXPECT_NEAR(man.x, 30, 1e-4);
  EXPECT_NEAR(man.z, 12, 1e-4);
  EXPECT_TRUE(active("Cars/Car0")) << "the garage's car, not car 0, is the one left";
  EXPECT_FALSE(active("UI/Fire")) << "the fire button is for the last level";

  // The same check in the other direction: he walks off from where he got out, and the car has to
  // turn up at x 33, z 15 and not at its old place.
  obj("Soldier")->transform().set_position({33, 1, 15});
  reach_current();
  EXPECT_TRUE(active("Cars/Car2"));
  EXPECT_FALSE(active("Soldier"));
  EXPECT_EQ(change->SelectedPlayer, PlayerChange::kDriving);
  EXPECT_EQ(gm->selected_player, 2);
  EXPECT_NEAR(obj("Cars/Car2")->transform().position().x, 33, 1e-4);
  EXPECT_NEAR(obj("Cars/Car2")->transform().position().z, 15, 1e-4);
}

// Slot 3 is the index into the fixture's weaponOrder: Knife 0, Pistol 1, an empty entry 2, Rifle
// 3. Reordering that list changes what this test must expect.
TEST_F(Actions, PlayerSwitchInLevelNineArmsWeaponSlotThreeAndTheFireButton) {
  load_with(R"("isPlayerChange": true)", 9);
  EXPECT_TRUE(active("Soldier"));
  EXPECT_TRUE(active("UI/Fire"));
  // The fixture's switch_time is 0.4 s, so half a second lets the weapon change finish before the
  // slot and the models are read.
  world->run_seconds(0.5);
  EXPECT_EQ(comp<PlayerWeapons>("Soldier/Camera/Weapons")->currentWeapon, 3);
  EXPECT_TRUE(active("Soldier/Camera/Weapons/Rifle"));
  EXPECT_FALSE(active("Soldier/Camera/Weapons/Knife"));
}

// Already on foot when the level-9 switch comes: it ends in the car, with no one to arm.
TEST_F(Actions, PlayerSwitchInLevelNineBackIntoTheCarArmsNothing) {
  // The level is built by hand because load_with() would make D1 current at once, and here the
  // player has to be on foot before that happens.
  std::string levels;
  for (int i = 0; i < 9; ++i) levels += plain_level(i) + ", ";
  levels += level(9, "",
                  destination("D0", "") + ", " + destination("D1", R"("isPlayerChange": true)") + ", " +
                      destination("D2", ""));
  load(levels, 9);
  play();
  // The switch is a toggle: this first call puts him on foot, so the one that D1 makes takes him
  // back into the car.
  call_switch();
  ASSERT_EQ(change->SelectedPlayer, PlayerChange::kOnFoot);
  reach_current();
  EXPECT_EQ(change->SelectedPlayer, PlayerChange::kDriving);
  world->run_seconds(0.5);
  EXPECT_EQ(comp<PlayerWeapons>("Soldier/Camera/Weapons")->currentWeapon, 0);
  EXPECT_FALSE(active("UI/Fire"));
  EXPECT_EQ(world->error_count(), 0u);
}

// The counterpart of the level 9 test, with the same field and the same wait. A weapon change
// would have had time to finish, so slot 0 means that none was begun.
TEST_F(Actions, PlayerSwitchOutsideLevelNineLeavesTheWeaponInHand) {
  load_with(R"("isPlayerChange": true)", 4);
  world->run_seconds(0.5);
  EXPECT_EQ(comp<PlayerWeapons>("Soldier/Camera/Weapons")->currentWeapon, 0);
  EXPECT_FALSE(active("UI/Fire"));
}

TEST_F(Actions, CustomVehicleSwapsInThatCarAtItsPlacement) {
  // `number` is what the level data asks for, `expected` the car that must end up in use.
  struct Case {
    int number;
    int expected;
  };
  // The roster holds cars 0 to 2. 1 and 2 are taken as they are, 3 is the first number past the
  // end, -1 lies below the start and 99 far outside; these last three give car 0.
  const Case cases[] = {{1, 1}, {2, 2}, {3, 0}, {-1, 0}, {99, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    load_with(R"("isCustomVehicle": true, "CustomVehicleNumber": )" + std::to_string(c.number) +
              R"(, "CustomVehiclePosition": "Levels/L0/Things/D")");
    // Looked up again in each round, because load_with() builds a new world and the components of
    // the previous one are gone.
    DestinationInfo& d = destination_info(0, "D1");
    EXPECT_EQ(d.CustomVehicleNumber, c.expected) << "a number the roster lacks falls back to 0 for good";
    EXPECT_EQ(gm->selected_player, c.expected) << "the roster index of the car in use";
    // Checks all three cars, so that the swap must also hide the car that was in use and not just
    // show the new one.
    for (int car = 0; car < 3; ++car) EXPECT_EQ(active("Cars/Car" + std::to_string(car)), car == c.expected) << car;
  }
}

// While driving the enemies turn to the car swapped in; on foot they keep chasing the soldier,
// and the car waits hidden, so that the next switch gets him into it.
TEST_F(Actions, CustomVehicleIsChasedWhileDrivingAndWaitsHiddenWhileOnFoot) {
  // Driving: D1 shows car 2 and the enemies target it, then D2 puts the soldier out and hides it.
  // On foot: D1 makes car 2 the car in use but leaves it hidden, then D2 shows it with him inside.
  for (bool on_foot : {false, true}) {
    SCOPED_TRACE(on_foot ? "on foot" : "driving");
    load(level(0, "",
               destination("D0", "") + ", " + destination("D1", R"("isCustomVehicle": true, "CustomVehicleNumber": 2)") +
                   ", " + destination("D2", R"("isPlayerChange": true)") + ", " + destination("D3", "")));
    play();
    if (on_foot) call_switch();
    // The body the enemies must be after once D1 is current. Car 2 is looked up while it is still
    // hidden, before the swap.
    GameObject* body = on_foot ? obj("Soldier") : obj("Cars/Car2");
    reach_current();  // D1: car 2 swapped in
    EXPECT_EQ(active("Cars/Car2"), !on_foot);
    EXPECT_FALSE(active("Cars/Car0"));
    for (const char* e : {"Jason", "Dog", "Clown"})
      EXPECT_EQ(comp<AI>(std::string("Enemies/") + e)->target.get(), body) << e;
    reach_current();  // D2: the switch
    EXPECT_EQ(change->SelectedPlayer, on_foot ? PlayerChange::kDriving : PlayerChange::kOnFoot);
    EXPECT_EQ(active("Cars/Car2"), on_foot);
    EXPECT_EQ(active("Soldier"), !on_foot);
    EXPECT_EQ(world->error_count(), 0u);
  }
}

TEST_F(Actions, CustomVehicleTakesThePlacementWholeAndKeepsTheChoiceForTheStartingPoint) {
  // The Yard differs from the level's starting point (10, 0, 5), turned 90 degrees, in each
  // coordinate and in its turn, so the two placements cannot be mistaken for one another.
  load(level(0, "",
             destination("D0", "") + ", " +
                 destination("D1", R"("isCustomVehicle": true, "CustomVehicleNumber": 2, "CustomVehiclePosition": "Levels/L0/Yard")") +
                 ", " + destination("D2", ""),
             R"({"name": "Yard", "position": [42, 1, -7], "rotation": [0, -90, 0]})"));
  play();
  reach_current();
  Transform& car = obj("Cars/Car2")->transform();
  EXPECT_NEAR(car.position().x, 42, 1e-4);
  EXPECT_NEAR(car.position().y, 1, 1e-4);
  EXPECT_NEAR(car.position().z, -7, 1e-4);
  // The angle may be read as -90 or as 270. Adding 360 and taking the remainder gives 270 for
  // both: -90 + 360 = 270, and 270 + 360 = 630, which leaves 270.
  EXPECT_NEAR(std::fmod(car.euler_angles().y + 360.0f, 360.0f), 270, 1e-2);
  // The level's start now places the swapped-in car, not the garage's.
  lc->SetTheActiveLevelStartingPosition();
  EXPECT_NEAR(car.position().x, 10, 1e-4);
  EXPECT_NEAR(obj("Cars/Car0")->transform().position().x, -50, 1e-4);
}

// Keys go to the main door and room 2, completions to rooms 1 and 3. For each door one flag is set
// and the other is not, so a key written to the completion flag, or the reverse, fails the test.
TEST_F(Actions, DoorKeysAndDoorCompletionsHoldExactlyWhileCurrent) {
  load_with(R"("mainDoorPermission": true, "roomDoor2Permission": true,
               "isDestinationRoom1Open": true, "isDestinationRoom3Open": true)");
  LevelView& l = current_level();
  EXPECT_TRUE(l.isOpenPermissionMainDoor);
  EXPECT_FALSE(l.isOpenPermissionRoom1);
  EXPECT_TRUE(l.isOpenPermissionRoom2);
  EXPECT_FALSE(l.isOpenPermissionRoom3);
  EXPECT_FALSE(l.isdoorOpenDestination);
  EXPECT_TRUE(l.isroom1doorOpenDestination);
  EXPECT_FALSE(l.isroom2doorOpenDestination);
  EXPECT_TRUE(l.isroom3doorOpenDestination);
  // The flags are written again for each destination that becomes current, including those whose
  // fields are absent. If they were only ever set, the keys of D1 would still be held here.
  reach_current();  // D2 grants nothing
  EXPECT_FALSE(l.isOpenPermissionMainDoor || l.isOpenPermissionRoom2 || l.isroom1doorOpenDestination ||
               l.isroom3doorOpenDestination);
}

TEST_F(Actions, TheObjectiveLineAndTheCashTextsShowWhileCurrent) {
  // Must come before load_with(), since load() copies these values into the preferences before it
  // adopts the scene. The 150 expected below is the EarnedCash that the level() helper writes.
  stored_ints = {{"Cash", 1234}};
  load_with(R"("ObjText": "Deliver the ice to the gas station")");
  EXPECT_EQ(text_of("UI/ScreenObjText"), "Deliver the ice to the gas station");
  EXPECT_EQ(text_of("UI/GamePlayCash"), "150");
  EXPECT_EQ(text_of("UI/GamePlayTotalCash"), "1234");
}

// Camera numbers follow the order Jason 0, Dog 1, Clown 2. The dog alone moves the camera from 0
// to 1; the two cases with several enemies end at 2, the clown's; with none allowed the number
// stays at 2 and the holder of the views is hidden.
TEST_F(Actions, OnlyTheAllowedEnemiesRoamAndTheirCamerasShow) {
  struct Case {
    const char* allowed;
    int camera_before;
    bool jason, dog, clown;
    int camera_after;
    bool holder;
  };
  const Case cases[] = {
      {R"("isDogAllowed": true)", 0, false, true, false, 1, true},
      {R"("isJasonAllowed": true, "isClownAllowed": true)", 0, true, false, true, 2, true},
      {R"("isJasonAllowed": true, "isDogAllowed": true, "isClownAllowed": true)", 0, true, true, true, 2, true},
      {"", 2, false, false, false, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.allowed);
    std::string levels = level(0, "", destination("D0", "") + ", " + destination("D1", c.allowed) + ", " + destination("D2", ""));
    load(levels);
    // The holder starts in the opposite of the state expected, so the check below passes only if
    // D1 really switched it on or off.
    obj("UI/EnemyCameras")->set_active(!c.holder);
    gm->currentCamera = c.camera_before;
    play();
    EXPECT_TRUE(active("Enemies/Jason") && active("Enemies/Dog") && active("Enemies/Clown"))
        << "destination 0 leaves the enemies to the opening sequence";
    reach_current();
    EXPECT_EQ(active("Enemies/Jason"), c.jason);
    EXPECT_EQ(active("Enemies/Dog"), c.dog);
    EXPECT_EQ(active("Enemies/Clown"), c.clown);
    EXPECT_EQ(gm->currentCamera, c.camera_after);
    EXPECT_EQ(active("UI/EnemyCameras"), c.holder);
    // The camera views follow: one enemy shows its own view, several the chosen one and the
    // switch button.
    const int shown = int(c.jason) + int(c.dog) + int(c.clown);
    // With no enemy allowed neither branch applies: the holder itself is hidden, which was checked
    // above.
    if (shown == 1) {
      EXPECT_TRUE(active(std::string("UI/EnemyCameras/") + (c.jason ? "Jason" : c.dog ? "Dog" : "Clown")));
      EXPECT_FALSE(active("UI/CameraSwitch"));
    } else if (shown > 1) {
      const char* views[] = {"Jason", "Dog", "Clown"};
      EXPECT_TRUE(active(std::string("UI/EnemyCameras/") + views[c.camera_after]));
      EXPECT_TRUE(active("UI/CameraSwitch"));
    }
  }
}

TEST_F(Actions, ListsAtTheStartApplyOnceAfterTheDelayAndNotAgainWhenReached) {
  load_with(R"("isObjectsInStart": true, "delayTime": 1.5, "Activation": ["Levels/L0/Things/A"],
               "Deactivation": ["Levels/L0/Things/C"])");
  // No frame runs between D1 becoming current and this line, so t0 is the start of the 1.5 s
  // delay. The samples at 1.4 and 1.6 lie on either side of its end.
  const double t0 = world->time().time;
  DestinationInfo& d = destination_info(0, "D1");
  advance_to(t0, 1.4);
  EXPECT_FALSE(active(thing("A")));
  EXPECT_FALSE(d.isCompletedSkip);
  advance_to(t0, 1.6);
  EXPECT_TRUE(active(thing("A")));
  EXPECT_FALSE(active(thing("C")));
  EXPECT_TRUE(d.isCompletedSkip);

  // Puts both objects back by hand, so that a second run of the lists would be visible.
  obj(thing("A"))->set_active(false);
  obj(thing("C"))->set_active(true);
  d.ForceSkip();
  reach_current();
  // Longer than the delay of 1.5 s, so that a repeated run would have taken effect by the time of
  // the checks.
  world->run_seconds(2);
  EXPECT_FALSE(active(thing("A"))) << "applied once per scene";
  EXPECT_TRUE(active(thing("C")));
}

// ---- when it is reached

TEST_F(Actions, ListsApplyWhenReachedAtOnceOrAfterTheirDelay) {
  struct Case {
    const char* name;
    std::string fields;
    double delay;
  };
  // The empty entry stands between A and B on purpose: B being shown proves that the list goes on
  // after it. D is in neither list and has to stay shown.
  const std::string lists = R"("Activation": ["Levels/L0/Things/A", null, "Levels/L0/Things/B"],
      "Deactivation": ["Levels/L0/Things/C"])";
  const Case cases[] = {
      {"at once", lists, 0},
      {"delayed", lists + R"(, "isActivationDeactivationDelay": true, "delayTime": 2)", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    load_with(c.fields);
    reach_current();
    const double t0 = world->time().time;
    // Read before a frame has run. Without a delay the lists must already be applied when the call
    // returns; with one, nothing may have changed yet.
    EXPECT_EQ(active(thing("A")), c.delay == 0);
    EXPECT_EQ(active(thing("C")), c.delay != 0);
    advance_to(t0, c.delay + 0.1);
    EXPECT_TRUE(active(thing("A")));
    EXPECT_TRUE(active(thing("B")));
    EXPECT_FALSE(active(thing("C")));
    EXPECT_TRUE(active(thing("D")));
  }
}

// A box shown on completion (at once or after its delay) and hidden after its stay, although
// its destination is no longer active.
TEST_F(Actions, BoxesAndTheFadeShowForTheirTimeAfterTheDestinationIsGone) {
  struct Case {
    const char* name;
    std::string fields;
    const char* box;
    double delay, stay;
  };
  // Rows that give no display time expect a stay of 2 s. For "hint box later" the delay is 1.5 and
  // the stay 1: hidden at 0, shown at 1.6 and still at 2.4, hidden at 2.6.
  const Case cases[] = {
      {"hint box", R"("isDisplayBox": true, "MessageToDisplay": "Ice loaded")", "UI/HintBox", 0, 2},
      {"hint box later", R"("isDisplayBox": true, "MessageToDisplay": "Ice loaded", "isBoxDelay": true,
          "HintBoxDelayTime": 1.5, "HintBoxDisplayTime": 1)", "UI/HintBox", 1.5, 1},
      {"cash box", R"("Cash": 25, "isDisplayCashBox": true)", "UI/CashBox", 0, 2},
      {"cash box later", R"("Cash": 25, "isDisplayCashBox": true, "isCashBoxDelay": true, "CashBoxDelayTime": 1,
          "CashBoxDisplayTime": 3)", "UI/CashBox", 1, 3},
      {"fade", R"("isFadeOutEffect": true, "FadeInOutTime": 2.5)", "UI/Fade", 0, 2.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    load_with(c.fields);
    reach_current();
    const double t0 = world->time().time;
    EXPECT_FALSE(active("Levels/L0/Destinations/D1"));
    EXPECT_EQ(active(c.box), c.delay == 0);
    advance_to(t0, c.delay + 0.1);
    EXPECT_TRUE(active(c.box));
    advance_to(t0, c.delay + c.stay - 0.1);
    EXPECT_TRUE(active(c.box));
    advance_to(t0, c.delay + c.stay + 0.1);
    EXPECT_FALSE(active(c.box));
  }
}

TEST_F(Actions, TheFadeIsToldNotToRunAgain) {
  load_with(R"("isFadeOutEffect": true)");
  Animator& fade = *comp<Animator>("UI/Fade");
  // The flag has to be true beforehand, otherwise the last check would hold without the
  // destination doing anything.
  ASSERT_TRUE(fade.get_bool("isAgain"));
  reach_current();
  EXPECT_FALSE(fade.get_bool("isAgain"));
}

TEST_F(Actions, CashIsAddedToTheLevelsEarningsAndAnnounced) {
  struct Case {
    const char* fields;
    float earned;
    const char* shown;
    const char* box;  // null: no cash box
  };
  // The level starts with 150 earned, so 25 gives 175 and 12.5 gives 162.5; whole amounts are
  // shown without decimals. A cash box needs both the flag and an amount other than 0, which is
  // why the last two rows expect none.
  const Case cases[] = {
      {R"("Cash": 25, "isDisplayCashBox": true)", 175, "175", "25"},
      {R"("Cash": 12.5, "isDisplayCashBox": true)", 162.5f, "162.5", "12.5"},
      {R"("Cash": 40)", 190, "190", nullptr},
      {R"("Cash": 0, "isDisplayCashBox": true)", 150, "150", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    stored_ints = {{"Cash", 700}};
    load_with(c.fields);
    // Both texts were already filled when D1 became current. Overwriting them proves that
    // completion writes them again, even when the amount is 0 or the total has not changed.
    comp<Text>("UI/GamePlayCash")->set_text("stale");
    comp<Text>("UI/GamePlayTotalCash")->set_text("stale");
    reach_current();
    EXPECT_EQ(current_level().EarnedCash, c.earned);
    EXPECT_EQ(text_of("UI/GamePlayCash"), c.shown);
    EXPECT_EQ(text_of("UI/GamePlayTotalCash"), "700") << "the store is paid at the level's end only";
    EXPECT_EQ(active("UI/CashBox"), c.box != nullptr);
    if (c.box) {
      EXPECT_EQ(text_of("UI/CashBoxText"), c.box);
    }
  }
}

TEST_F(Actions, TheHintBoxShowsTheDestinationsMessage) {
  load_with(R"("isDisplayBox": true, "MessageToDisplay": "The key is under the mat")");
  reach_current();
  EXPECT_EQ(text_of("UI/HintText"), "The key is under the mat");
}

TEST_F(Actions, TemporaryObjectsComeWithTheCutScenePanelAndOthersGoOnEveryCompletion) {
  struct Case {
    const char* fields;
    bool b_shown;
    int panel;
  };
  // The flag governs the activation list and the cut-scene panel only. In the second row B stays
  // hidden and the controls panel stays up, yet D is hidden all the same.
  const Case cases[] = {
      {R"("isTempActivation": true, "TempActivationObjects": ["Levels/L0/Things/B", null],
          "TempDeActivationObjects": ["Levels/L0/Things/D"])", true, GeneralController::kCutScenePanel},
      {R"("isTempActivation": false, "TempActivationObjects": ["Levels/L0/Things/B"],
          "TempDeActivationObjects": [null, "Levels/L0/Things/D"])", false, GeneralController::kControlsPanel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    load_with(c.fields);
    // play() leaves the cut-scene panel showing. Changing to the controls panel first lets the
    // check tell whether the completion brought the cut-scene panel back.
    comp<GeneralController>("Hub/Controller")->activatingPanels(GeneralController::kControlsPanel);
    reach_current();
    EXPECT_EQ(active(thing("B")), c.b_shown);
    EXPECT_FALSE(active(thing("D")));
    EXPECT_EQ(shown_panel(), c.panel);
  }
}

TEST_F(Actions, ABrokenReferenceEndsOnlyItsOwnAction) {
  log::LogCapture log;
  load_with(R"("isCustomVehicle": true, "CustomVehicleNumber": 1, "mainDoorPermission": true, "ObjText": "Go")");
  // Replay the start with the roster gone: the swap fails, the keys and the line still come.
  gm->player.clear();
  // Clears what the first, successful start of D1 had set, so that the values found at the end can
  // only come from the replay.
  current_level().isOpenPermissionMainDoor = false;
  comp<Text>("UI/ScreenObjText")->set_text("");
  // Hiding and showing the destination object runs its start actions again without moving the
  // chain, so D1 stays the current destination.
  obj("Levels/L0/Destinations/D1")->set_active(false);
  obj("Levels/L0/Destinations/D1")->set_active(true);
  EXPECT_TRUE(log.contains("ActivateCustomVehicle")) << log.joined();
  EXPECT_TRUE(current_level().isOpenPermissionMainDoor);
  EXPECT_EQ(text_of("UI/ScreenObjText"), "Go");
}

}  // namespace
}  // namespace nr::game::test
