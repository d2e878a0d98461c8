// The level start and the destination chain: the chosen level shown and published, its enemies
// placed, destination 0 current; destinations reached by their trigger volumes one after
// another; the last one wins and the chain then stays put; the fail trigger; the timed start
// objects; the car in use put at the starting point.
#include <gtest/gtest.h>

#include <cmath>

#include "kits/fps/ai.h"
#include "tests/game/missions/destination_fixture.h"

namespace nr::game::test {
namespace {

using Chain = DestinationLevel;

// Three destinations with markers at x = 100, 200, 300.
std::string three_stops(int index, const std::string& fields = "", const std::string& children = "") {
  // The markers are 100 apart and their boxes 4 wide, so a car put at one of them is clear of the
  // others and completes one destination at a time.
  return level(index, fields,
               destination("D0", "", marker(100)) + ", " + destination("D1", "", marker(200)) + ", " +
                   destination("D2", "", marker(300)),
               children);
}

TEST_F(Chain, TheChosenLevelIsShownPublishedAndStartsAtDestinationZero) {
  // The list opens with an empty entry, so both props being shown proves that the entry is skipped
  // and does not end the list.
  const std::string fields = R"("levelEndTime": 3.5, "isStartDelay": true, "StartDelayTime": 4,
      "LevelStartActivation": [null, "Levels/L2/Props/Barrier", "Levels/L2/Props/Sign"])";
  const std::string props =
      R"({"name": "Props", "children": [{"name": "Barrier", "active": false}, {"name": "Sign", "active": false}]})";
  load(plain_level(0) + ", " + plain_level(1) + ", " + three_stops(2, fields, props), 2);

  for (int i = 0; i < 3; ++i) EXPECT_EQ(active("Levels/L" + std::to_string(i)), i == 2) << "level " << i;
  ASSERT_TRUE(lm->CurrentLevelInfo);
  // Compares addresses: CurrentLevelInfo has to be the very component of the scene, so that
  // changes made through it reach the level.
  EXPECT_EQ(&current_level(), comp<LevelView>("Levels/L2"));
  EXPECT_EQ(current_level().totalDestination, 3);
  EXPECT_EQ(current_level().currentDestination, 0);
  EXPECT_TRUE(active("Levels/L2/Destinations/D0"));
  EXPECT_FALSE(active("Levels/L2/Destinations/D1"));
  EXPECT_FALSE(active("Levels/L2/Destinations/D2"));
  EXPECT_TRUE(active("Levels/L2/Props/Barrier")) << "start activations, empty entries skipped";
  EXPECT_TRUE(active("Levels/L2/Props/Sign"));
  EXPECT_EQ(lm->EndTime, 3.5f);
  EXPECT_TRUE(lm->isLevelStartDelay);
  EXPECT_EQ(lm->StartDelayTime, 4.0f);
  EXPECT_EQ(world->error_count(), 0u);
}

TEST_F(Chain, EachEnemyIsPlacedGivenItsRouteAndHiddenFirstWhenForced) {
  // The fields without a suffix are Jason's. The three enemies cover different mixes: Jason forced
  // with a route, the dog not forced with a route, the clown forced without one.
  const std::string fields = R"("isForcePosition": true, "WaypointPath": "Levels/L0/Routes/JasonRoute",
      "EnemyPosition": "Levels/L0/Spots/Jason",
      "isForcePositionDog": false, "WaypointPathDog": "Levels/L0/Routes/DogRoute", "EnemyDogPosition": "Levels/L0/Spots/Dog",
      "isForcePositionClown": true, "EnemyClownPosition": "Levels/L0/Spots/Clown")";
  const std::string children = R"({"name": "Routes", "children": [{"name": "JasonRoute"}, {"name": "DogRoute"}]},
      {"name": "Spots", "children": [
        {"name": "Jason", "position": [5, 0, 60], "rotation": [0, 180, 0]},
        {"name": "Dog", "position": [-20, 1, 30], "rotation": [0, 45, 0]},
        {"name": "Clown", "position": [70, 0, -10]}]})";
  // No play() follows: the placing, the routes and the hiding belong to the start of the level and
  // have to be done while the briefing is still up.
  load(three_stops(0, fields, children));

  struct Case {
    const char* enemy;
    bool shown;
    const char* route;  // null: none given
    Vec3 at;
    float yaw;
  };
  // Being forced decides only whether the enemy starts hidden. The dog is not forced and stays
  // shown, yet it is moved to its spot like the other two.
  const Case cases[] = {
      {"Jason", false, "JasonRoute", {5, 0, 60}, 180},
      {"Dog", true, "DogRoute", {-20, 1, 30}, 45},
      {"Clown", false, nullptr, {70, 0, -10}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.enemy);
    GameObject& e = *obj(std::string("Enemies/") + c.enemy);
    EXPECT_EQ(e.active_self(), c.shown);
    auto* ai = e.get_component<AI>();
    if (c.route) {
      EXPECT_EQ(ai->waypointGroup.get(), obj(std::string("Levels/L0/Routes/") + c.route));
    } else {
      EXPECT_FALSE(ai->waypointGroup);
    }
    Vec3 p = e.transform().position();
    EXPECT_NEAR(p.x, c.at.x, 1e-4);
    EXPECT_NEAR(p.y, c.at.y, 1e-4);
    EXPECT_NEAR(p.z, c.at.z, 1e-4);
    // Wraps the angle into 0 to 360 before comparing, because half a turn may be read as 180 or as
    // -180.
    EXPECT_NEAR(std::fmod(e.transform().euler_angles().y + 360.0f, 360.0f), c.yaw, 1e-2);
  }
}

TEST_F(Chain, ALevelNumberLevelsLacksShowsNoLevelAndSaysWhy) {
  // Capturing has to begin before load(), as the message is written while the level starts.
  log::LogCapture log;
  load(plain_level(0) + ", " + plain_level(1), 7);
  EXPECT_FALSE(active("Levels/L0"));
  EXPECT_FALSE(active("Levels/L1"));
  EXPECT_TRUE(log.contains("level 7 is not among the 2 level objects under Levels")) << log.joined();
}

TEST_F(Chain, DrivingIntoEachMarkerMovesTheChainOnAndTheLastWinsOnce) {
  load(three_stops(0));
  play();
  const char* dests[] = {"Levels/L0/Destinations/D0", "Levels/L0/Destinations/D1", "Levels/L0/Destinations/D2"};

  // The walker has a collider and a body like the car but is tagged "Flesh", so the tag is what
  // keeps the marker from counting it.
  move_to("Walker", {100, 0, 0});
  EXPECT_EQ(current_level().currentDestination, 0) << "only the player reaches a destination";
  EXPECT_TRUE(active(dests[0]));

  // move_to() runs three frames, which gives physics time to report the overlap. The chain moves
  // on from the marker's trigger here, not from a direct call.
  move_to("Cars/Car0", {100, 0, 0});
  EXPECT_EQ(current_level().currentDestination, 1);
  EXPECT_FALSE(active(dests[0]));
  EXPECT_TRUE(active(dests[1]));

  move_to("Cars/Car0", {200, 0, 0});
  EXPECT_EQ(current_level().currentDestination, 2);
  EXPECT_TRUE(active(dests[2]));
  EXPECT_FALSE(gm->isLevelComplete);

  move_to("Cars/Car0", {300, 0, 0});
  // After the last destination the index equals totalDestination, one past the last valid
  // position. Code that uses it to look up a destination has to allow for this value.
  EXPECT_EQ(current_level().currentDestination, 3);
  EXPECT_TRUE(gm->isLevelComplete) << "the last destination wins the level";
  EXPECT_TRUE(active(dests[2])) << "the last destination stays";
  EXPECT_FALSE(active("Levels/L0/Destinations/D2/Marker")) << "its volume switched itself off";

  // A late pick-up or door after the win leaves the chain where it is.
  reach_current();
  reach_current();
  EXPECT_EQ(current_level().currentDestination, 3);
  EXPECT_TRUE(active(dests[2]));
  EXPECT_EQ(world->error_count(), 0u);
}

// The smallest chain: the only destination is also the last. The index goes from 0 to 1, and D0
// stays shown because nothing follows it.
TEST_F(Chain, AOneDestinationLevelIsWonAtOnceAndShowsNothingAfter) {
  load(plain_level(0));
  play();
  reach_current();
  EXPECT_TRUE(gm->isLevelComplete);
  EXPECT_EQ(current_level().currentDestination, 1);
  EXPECT_TRUE(active("Levels/L0/Destinations/D0"));
}

TEST_F(Chain, TwoCompletionsInOneFrameAdvanceTwoStepsInCallOrder) {
  load(three_stops(0));
  play();
  // No frame runs between the two calls, so the first must have moved the index and made D1
  // current before it returns. The second then completes D1, and the index goes 0, 1, 2.
  reach_current();
  reach_current();
  EXPECT_EQ(current_level().currentDestination, 2);
  EXPECT_FALSE(active("Levels/L0/Destinations/D1"));
  EXPECT_TRUE(active("Levels/L0/Destinations/D2"));
  EXPECT_FALSE(gm->isLevelComplete);
}

TEST_F(Chain, AFailTriggerLosesTheLevelForThePlayerOnly) {
  // The spikes are at z = 80 and the markers at z = 0, so crossing one cannot set off the other.
  const std::string spikes = trigger_box("Spikes", vec(0, 0, 80), R"({"type": "LevelFailTrigger"})");
  load(three_stops(0, "", spikes));
  play();

  move_to("Walker", {0, 0, 80});
  EXPECT_FALSE(gm->isGameOver) << "an enemy crossing the spikes changes nothing";
  EXPECT_TRUE(active("Levels/L0/Spikes")) << "and the trigger stays armed";

  move_to("Cars/Car0", {0, 0, 80});
  EXPECT_TRUE(gm->isGameOver);
  EXPECT_FALSE(active("Levels/L0/Spikes"));
  EXPECT_FALSE(active("Cars/Car0")) << "the loss hides the car in use";

  // Reaching the destination after the loss does not win.
  move_to("Cars/Car0", {100, 0, 0});
  reach_current();
  EXPECT_FALSE(gm->isLevelComplete);
}

TEST_F(Chain, TheCarInUseIsPutAtTheStartingPointOfTheLevelPlayed) {
  // Car 0 is also the one a fresh scene would use, so car 2 is needed to show that the garage's
  // choice is followed.
  for (int vehicle : {0, 2}) {
    SCOPED_TRACE(vehicle);
    load(plain_level(0) + ", " + plain_level(1), 1, vehicle);
    EXPECT_EQ(gm->selected_player, vehicle);
    lc->SetTheActiveLevelStartingPosition();
    for (int car = 0; car < 3; ++car) {
      Vec3 p = obj("Cars/Car" + std::to_string(car))->transform().position();
      if (car == vehicle) {
        // The level() helper puts the starting point at (10, 0, 5), turned 90 degrees, while the
        // cars wait at x = -50.
        EXPECT_NEAR(p.x, 10, 1e-4);
        EXPECT_NEAR(p.z, 5, 1e-4);
        EXPECT_NEAR(obj("Cars/Car" + std::to_string(car))->transform().euler_angles().y, 90, 1e-2);
      } else {
        EXPECT_NEAR(p.x, -50, 1e-4) << "car " << car << " stays where it was";
      }
    }
  }
}

TEST_F(Chain, ACarNumberTheRosterLacksMovesNoCar) {
  load(plain_level(0), 0, 5);
  // Called directly and not through world->guarded(), so that the exception reaches the test. It
  // has to come before a car is moved, which the loop below checks.
  EXPECT_THROW(lc->SetTheActiveLevelStartingPosition(), SceneError);
  for (int car = 0; car < 3; ++car)
    EXPECT_NEAR(obj("Cars/Car" + std::to_string(car))->transform().position().x, -50, 1e-4);
}

TEST_F(Chain, ADestinationWithoutItsInfoIsReportedAndHoldsTheChainWithAClearError) {
  log::LogCapture log;
  // "Bare" takes position 1 of the chain but has no components, so the fault shows up both in the
  // data check and when the chain gets there.
  load(level(0, "", destination("D0", "") + R"(, {"name": "Bare", "active": false}, )" + destination("D2", "")));
  std::vector<std::string> problems;
  comp<LevelView>("Levels/L0")->check_data(problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "Destinations: destination 1 (\"Bare\") has no DestinationInfo");

  play();
  // The first call completes D0 and moves the index to 1, where the info is lacking. The second
  // finds nothing there to complete and must not step over to D2.
  reach_current();
  reach_current();
  EXPECT_EQ(current_level().currentDestination, 1) << "the chain waits at the broken destination";
  EXPECT_TRUE(log.contains("Levels/L0/Destinations/Bare has no DestinationInfo")) << log.joined();
}

// The two groups of start objects after "Ok", sampled at set times after it.
TEST_F(Chain, StartObjectsFollowTheirTimeline) {
  // The samples of a case must be in rising order of time, since the loop below only steps the
  // world forward.
  struct Sample {
    double at;       // seconds after "Ok"
    bool first, second;
  };
  struct Case {
    const char* name;
    std::string fields;
    std::vector<Sample> samples;
  };
  const std::string groups = R"("StartingEffectObjects": ["Levels/L0/Shots/A1", null, "Levels/L0/Shots/A2"],
      "StartingEffectObjects2": ["Levels/L0/Shots/B1"])";
  // The first group shows from "Ok" and everything is gone after StartDelayTime. The second takes
  // over at ChangeBetweenObjectsTime if that is less than the stay, otherwise at half the stay: 5
  // or 4 against a stay of 4 gives 4 / 2 = 2, while 3 is kept. With no second group the first is
  // not cut short: it still shows at 1.5 although the change time is 1.
  const Case cases[] = {
      {"second group cut to half the stay", R"("isStartDelay": true, "StartDelayTime": 4, "ChangeBetweenObjectsTime": 5, )" + groups,
       {{0.1, true, false}, {1.9, true, false}, {2.1, false, true}, {3.9, false, true}, {4.1, false, false}}},
      {"second group cut to half the stay when its time equals the stay",
       R"("isStartDelay": true, "StartDelayTime": 4, "ChangeBetweenObjectsTime": 4, )" + groups,
       {{0.1, true, false}, {1.9, true, false}, {2.1, false, true}, {3.9, false, true}, {4.1, false, false}}},
      {"second group at its own time", R"("isStartDelay": true, "StartDelayTime": 4, "ChangeBetweenObjectsTime": 3, )" + groups,
       {{0.1, true, false}, {2.9, true, false}, {3.1, false, true}, {4.1, false, false}}},
      {"no start delay", R"("isStartDelay": false, "StartDelayTime": 4, "ChangeBetweenObjectsTime": 1, )" + groups,
       {{0.1, false, false}, {1.5, false, false}, {4.5, false, false}}},
      {"one group only", R"("isStartDelay": true, "StartDelayTime": 2, "ChangeBetweenObjectsTime": 1,
         "StartingEffectObjects": ["Levels/L0/Shots/A1", "Levels/L0/Shots/A2"])",
       {{0.1, true, false}, {1.5, true, false}, {2.1, false, false}}},
  };
  const std::string shots = R"({"name": "Shots", "children": [{"name": "A1", "active": false}, {"name": "A2", "active": false},
      {"name": "B1", "active": false}]})";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    load(level(0, c.fields, destination("D0", ""), shots));
    // Presses "Ok" directly, because play() would also run a frame and the time taken on the next
    // line would then be late.
    ASSERT_TRUE(press("Panels/P7/Ok"));
    const double ok_at = world->time().time;
    for (const Sample& s : c.samples) {
      while (world->time().time - ok_at < s.at) world->step();
      EXPECT_EQ(active("Levels/L0/Shots/A1"), s.first) << "at " << s.at;
      EXPECT_EQ(active("Levels/L0/Shots/A2"), s.first) << "at " << s.at;
      EXPECT_EQ(active("Levels/L0/Shots/B1"), s.second) << "at " << s.at;
    }
  }
}

}  // namespace
}  // namespace nr::game::test
