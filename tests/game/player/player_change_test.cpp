// Switching between the car in use and the soldier, the enemy camera views, the death scenes.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/math/quat.h"
#include "engine/physics/rigidbody.h"
#include "game/core/general_model.h"
#include "kits/fps/ai.h"
#include "kits/fps/fps_player.h"
#include "tests/game/player/play_fixture.h"

namespace nr::game::play_test {
namespace {

// Drives the player switch through a loaded level and checks what it leaves behind: which objects
// are shown, where they stand, whom the enemies chase and which view is on. Switching covers the
// car and the soldier, EnemyCameras the choice of view, and DeathScenes the end of a level. Each
// test loads its level first, and those that wait set the time scale to 1 before running the
// clock. Actions on the component go through call(), and the world's error count is checked at the
// end of the longer scenarios. The positions compared here may differ by a thousandth on each
// axis.
void expect_near(Vec3 a, Vec3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Compares the angle between the rotations instead of their components, since a quaternion and its
// negation describe the same rotation.
void expect_same_rotation(Quat a, Quat b) { EXPECT_LT(angle_between(a, b), 0.05f); }

// Tests that need the car out start with drive_car(), which waits until the soldier has been
// hidden and then switches once. The cars start inactive, so that first switch brings the car out
// and the next one goes to foot.
class Switching : public PlayLevel {
 protected:
  // The car in use driving, the soldier hidden, as play has it after the opening.
  void drive_car(int vehicle) {
    load(0, vehicle);
    world->set_time_scale(1);
    run(2.5);  // the soldier's first two seconds are over
    call(change, [&] { change->ChangePlayer(); });
    ASSERT_TRUE(active("Cars/Car" + std::to_string(vehicle)));
  }
  Transform& body() { return obj("Soldier/Body")->transform(); }
  GameObject* chased_by(const char* enemy) { return comp<AI>(std::string("Enemies/") + enemy)->target.get(); }
};

TEST_F(Switching, TheSoldierIsLiveForTwoSecondsThenHiddenBehindTheChaseCamera) {
  // The checks before the clock starts describe the state after the single frame that load() runs.
  load();
  EXPECT_TRUE(active("Soldier"));
  EXPECT_FALSE(active("ThirdPersonCam"));
  world->set_time_scale(1);
  // The checks at 1.9 s and 2.1 s sit on either side of the two-second mark, leaving a tenth of a
  // second each way for frame steps.
  run(1.9);
  EXPECT_TRUE(active("Soldier"));
  run(0.2);
  EXPECT_FALSE(active("Soldier"));
  EXPECT_TRUE(active("ThirdPersonCam"));
}

TEST_F(Switching, AnEarlySwitchToFootKeepsTheSoldierWhenTheTwoSecondsAreUp) {
  load();
  world->set_time_scale(1);
  // The car is shown by hand because the switch happens before it would have come out; with it
  // active, the call below goes to foot.
  obj("Cars/Car0")->set_active(true);
  call(change, [&] { change->ChangePlayer(); });
  ASSERT_EQ(change->SelectedPlayer, PlayerChange::kOnFoot);
  // This runs past the two-second mark, when the hiding set up at the start would have put the
  // soldier away and brought back the chase camera.
  run(2.5);
  EXPECT_TRUE(active("Soldier"));
  EXPECT_FALSE(active("ThirdPersonCam"));
}

// Out on a slope and back at once, with car 2 of the roster in use: the soldier stands where the
// car stood (a unit higher) with its full tilt; the car comes back at his x and z, at its own
// height, with his rotation; car 0 is never touched; selected_player stays the car in use.
TEST_F(Switching, ToFootAndBackAtTheSameSpotWithTheCarInUse) {
  // Car 2 is used because a switch that fell back to the first roster entry would pass unnoticed
  // with car 0.
  drive_car(2);
  GameObject& car = *obj("Cars/Car2");
  const Vec3 spot{12, 3, -7};
  // All three angles are non-zero, so a switch that copied only the heading would fail the
  // rotation checks.
  const Quat slope = Quat::euler(8, 120, -4);
  car.transform().set_position_and_rotation(spot, slope);
  EXPECT_EQ(chased_by("Dog"), &car);

  call(change, [&] { change->ChangePlayer(); });
  EXPECT_FALSE(car.active_self());
  EXPECT_TRUE(active("Soldier"));
  EXPECT_FALSE(shown("UI/DrivingControls"));
  EXPECT_TRUE(shown("UI/FootControls"));
  EXPECT_FALSE(shown("ThirdPersonCam"));
  EXPECT_EQ(change->SelectedPlayer, PlayerChange::kOnFoot);
  EXPECT_EQ(gm->selected_player, 2) << "the roster index of the car in use";
  // The car stood at (12, 3, -7), so the soldier is expected at (12, 4, -7).
  expect_near(body().position(), spot + Vec3{0, 1, 0});
  expect_same_rotation(body().rotation(), slope);
  // The weapons hang two levels below the body, so their world rotation is checked as well as the
  // body's own.
  expect_same_rotation(obj("Soldier/Body/FpsCamera/Weapons")->transform().rotation(), slope);
  for (const char* e : {"Jason", "Dog", "Clown"}) EXPECT_EQ(chased_by(e), obj("Soldier/Body")) << e;
  EXPECT_TRUE(comp<AI>("Enemies/Jason")->playerObj == obj("Soldier/Body"));
  EXPECT_FALSE(shown("Cars/Car0"));

  // The hold is checked after 0.9 s and again after 1.05 s, on both sides of the one-second mark.
  auto* rb = comp<Rigidbody>("Soldier/Body");
  EXPECT_TRUE(rb->is_kinematic()) << "held for the first second on foot";
  run(0.9);
  EXPECT_TRUE(rb->is_kinematic()) << "still held before the second is up";
  run(0.15);
  EXPECT_FALSE(rb->is_kinematic());

  // Read only now, because once the hold ends the body is free to move and may no longer be
  // exactly where the switch put it.
  const Vec3 stood = body().position();
  const Quat facing = body().rotation();
  call(change, [&] { change->ChangePlayer(); });
  EXPECT_TRUE(car.active_self());
  EXPECT_FALSE(shown("Soldier"));
  EXPECT_TRUE(shown("UI/DrivingControls"));
  EXPECT_FALSE(shown("UI/FootControls"));
  EXPECT_TRUE(shown("ThirdPersonCam"));
  EXPECT_EQ(change->SelectedPlayer, PlayerChange::kDriving);
  EXPECT_EQ(gm->selected_player, 2);
  // The height comes from spot.y, which is 3, and not from the soldier, who was placed at 4.
  // Taking his height would lift the car by a unit on every round trip.
  expect_near(car.transform().position(), {stood.x, spot.y, stood.z});
  expect_same_rotation(car.transform().rotation(), facing);
  for (const char* e : {"Jason", "Dog", "Clown"}) EXPECT_EQ(chased_by(e), &car) << e;
  EXPECT_FALSE(shown("Cars/Car0"));
  EXPECT_FALSE(shown("Cars/Car1"));
  EXPECT_EQ(world->error_count(), 0u);
}

TEST_F(Switching, ASoldierWithoutACharacterIsReportedAndTheCarStays) {
  drive_car(0);
  // Only the character component is destroyed; the Body object stays, so the switch finds a
  // soldier but no character on him. The step lets the removal take effect first.
  world->destroy(*comp<FPSPlayer>("Soldier/Body"));
  world->step();
  log::LogCapture cap;
  call(change, [&] { change->ChangePlayer(); });
  EXPECT_TRUE(cap.contains("first-person character"));
  EXPECT_TRUE(active("Cars/Car0"));
  // The switch must refuse before it changes anything: a car already hidden at this point would
  // leave the player with neither body.
  EXPECT_EQ(change->SelectedPlayer, PlayerChange::kDriving);
}

TEST_F(Switching, ActivateEnemiesShowsAllThree) {
  load();
  call(change, [&] { change->ActivateEnemies(); });
  for (const char* e : {"Jason", "Dog", "Clown"}) EXPECT_TRUE(shown(std::string("Enemies/") + e)) << e;
}

// ---- enemy cameras

class EnemyCameras : public PlayLevel {
 protected:
  // Sets all three flags on each call, so no enemy stays active from an earlier case.
  void show_enemies(bool e0, bool e1, bool e2) {
    obj("Enemies/Jason")->set_active(e0);
    obj("Enemies/Dog")->set_active(e1);
    obj("Enemies/Clown")->set_active(e2);
  }
  // Returns the index of the one view that is on, -1 when none is, and -2 when more than one is.
  // Two views on at once can therefore never match an expected index.
  int camera_shown() const {
    int shown_cam = -1;
    const char* names[] = {"Jason", "Dog", "Clown"};
    for (int i = 0; i < 3; ++i)
      if (obj(std::string("UI/EnemyCameras/") + names[i])->active_self()) shown_cam = shown_cam == -1 ? i : -2;
    return shown_cam;
  }
};

// The next view is the next active enemy after the stored one, wrapping round. With Jason and
// Clown active, 0 goes to 2 and 2 back to 0. A stored index that is out of range or belongs to an
// inactive enemy still has to lead to an active one: 7 goes to 0, and with only Dog and Clown
// active, 0 goes to 1.
TEST_F(EnemyCameras, ChangeCameraFollowsTheActiveEnemies) {
  struct Case {
    bool e0, e1, e2;
    int from, to;
    bool button;
  } cases[] = {
      {true, true, true, 0, 1, true},    {true, true, true, 1, 2, true},   {true, true, true, 2, 0, true},
      {true, true, true, 7, 0, true},    {true, true, false, 0, 1, true},  {true, true, false, 1, 0, true},
      {true, true, false, 2, 0, true},   {true, false, true, 0, 2, true},  {true, false, true, 2, 0, true},
      {false, true, true, 0, 1, true},   {false, true, true, 1, 2, true},  {false, true, true, 2, 1, true},
      {true, false, false, 2, 0, false}, {false, true, false, 0, 1, false}, {false, false, true, 1, 2, false},
  };
  // One world serves all the cases, which works because each case sets the three enemies and the
  // stored index before it presses.
  load();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.e0 << c.e1 << c.e2 << " from " << c.from);
    show_enemies(c.e0, c.e1, c.e2);
    gm->currentCamera = c.from;
    call(change, [&] { change->ChangeCamera(); });
    EXPECT_EQ(gm->currentCamera, c.to);
    EXPECT_EQ(camera_shown(), c.to);
    // The switch button is expected only while at least two enemies are active, since with one
    // there is nothing to switch to.
    EXPECT_EQ(shown("UI/CameraSwitch"), c.button);
  }
  EXPECT_EQ(world->error_count(), 0u);
}

TEST_F(EnemyCameras, RepeatedPressesCycleThroughAllThree) {
  load();
  show_enemies(true, true, true);
  std::vector<int> seen;
  // Four presses cover the wrap from 2 to 0 and one more step after it; the test never writes the
  // stored index itself.
  for (int i = 0; i < 4; ++i) {
    call(change, [&] { change->ChangeCamera(); });
    seen.push_back(camera_shown());
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
}

TEST_F(EnemyCameras, OneEnemyShowsItsOwnViewWhateverTheStoredChoiceAndNoneChangesNothing) {
  load();
  show_enemies(false, false, true);
  // The stored index names Jason while only Clown is active, so view 2 must come from the active
  // enemy and not from the stored value.
  gm->currentCamera = 0;
  call(change, [&] { change->ActivateEnemyCamera(); });
  EXPECT_EQ(camera_shown(), 2);
  EXPECT_EQ(gm->currentCamera, 0) << "only the view changes";
  EXPECT_FALSE(shown("UI/CameraSwitch"));

  // Two enemies: the stored choice is shown even when it is not one of them.
  show_enemies(true, false, true);
  gm->currentCamera = 1;
  call(change, [&] { change->ActivateEnemyCamera(); });
  EXPECT_EQ(camera_shown(), 1);
  EXPECT_TRUE(shown("UI/CameraSwitch"));

  // With no active enemy the press must leave the index, the view and the button as the previous
  // step set them, which is why 1 and a visible button are expected.
  show_enemies(false, false, false);
  call(change, [&] { change->ChangeCamera(); });
  EXPECT_EQ(gm->currentCamera, 1);
  EXPECT_EQ(camera_shown(), 1);
  EXPECT_TRUE(shown("UI/CameraSwitch"));
}

// ---- death scenes

class DeathScenes : public PlayLevel {
 protected:
  // Kinds 0, 1 and 2 stand for Jason, Dog and Clown; another number calls nothing. The object
  // passed as at gives the place of the catch.
  void catch_player(int kind, GameObject* at) {
    call(change, [&] {
      if (kind == 0) change->DeathAnimationJason(at);
      if (kind == 1) change->DeathAnimationDog(at);
      if (kind == 2) change->DeathAnimationClown(at);
    });
  }
  const std::string& failure_clip() const { return comp<AudioSource>("Audio/Levels")->clip().name(); }
};

TEST_F(DeathScenes, EachEnemyPlaysItsSceneAtTheCatchAndTheLevelIsLost) {
  // The third row expects the same clip as the first: Clown has a scene of his own but shares
  // Jason's failure jingle.
  struct Case {
    int kind;
    const char* scene;
    const char* clip;
  } cases[] = {{0, "Deaths/Jason", "jingle_level_failed_jason"},
               {1, "Deaths/Dog", "jingle_level_failed_dog"},
               {2, "Deaths/Clown", "jingle_level_failed_jason"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    // Each case needs a new level, because the catch before it ended the game and a later catch
    // would then play nothing.
    load(0, 1);
    world->set_time_scale(1);
    obj("Cars/Car1")->set_active(true);
    // Dog is the catcher in all three cases, which shows that the scene follows the method called
    // and only its position follows the object passed in.
    GameObject& catcher = *obj("Enemies/Dog");
    catcher.transform().set_position_and_rotation({3, 0.2f, 9}, Quat::euler(0, 200, 0));
    // Taken before the catch. The catcher is turned by 200 degrees, so a scene that copied his
    // rotation as well as his position would be noticed.
    const Quat scene_rotation = obj(c.scene)->transform().rotation();

    catch_player(c.kind, &catcher);
    EXPECT_TRUE(shown(c.scene));
    expect_near(obj(c.scene)->transform().position(), {3, 0.2f, 9});
    expect_same_rotation(obj(c.scene)->transform().rotation(), scene_rotation);
    EXPECT_EQ(failure_clip(), c.clip);
    EXPECT_TRUE(gm->isGameOver);
    EXPECT_FALSE(shown("Cars/Car1"));
    EXPECT_FALSE(shown("Soldier"));
    EXPECT_TRUE(shown("ThirdPersonCam"));
    EXPECT_EQ(shown_panel(), GeneralController::kLevelFailedPanel);
    EXPECT_EQ(world->error_count(), 0u);
  }
}

TEST_F(DeathScenes, ACatchAfterTheLevelIsLostOrWonPlaysNothing) {
  load();
  world->set_time_scale(1);
  catch_player(0, obj("Enemies/Jason"));
  ASSERT_TRUE(gm->isGameOver);
  // The first catch left its jingle playing; it is stopped so that a playing source below could
  // only come from the second catch.
  comp<AudioSource>("Audio/Levels")->stop();
  catch_player(1, obj("Enemies/Dog"));
  EXPECT_FALSE(shown("Deaths/Dog"));
  EXPECT_FALSE(comp<AudioSource>("Audio/Levels")->is_playing());

  load();
  world->set_time_scale(1);
  // The win is set up by hand with the flag and the panel, so both can be checked for a catch that
  // would overwrite them.
  gm->isLevelComplete = true;
  gc->activatingPanels(GeneralController::kLevelCompletePanel);
  catch_player(2, obj("Enemies/Clown"));
  EXPECT_FALSE(shown("Deaths/Clown"));
  EXPECT_FALSE(gm->isGameOver);
  EXPECT_EQ(shown_panel(), GeneralController::kLevelCompletePanel);
}

}  // namespace
}  // namespace nr::game::play_test
