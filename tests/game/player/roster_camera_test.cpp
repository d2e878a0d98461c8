// The view follows the roster's current body: the chase camera on a jeep or the parachutist, put
// away while the soldier looks through his own camera, and back on the next vehicle.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "game/player/player_controller.h"
#include "game/player/roster_camera.h"
#include "kits/vehiclecam/vehicle_camera.h"
#include "tests/support/task_scene.h"

namespace nr::game::test {
namespace {

using namespace task_scene;

class RosterCameraTest : public TaskSceneTest {
 protected:
  void SetUp() override {
    const std::string roster = join({body_entry("Jeep1", "Jeep1"), body_entry("FPS", "FPS"), body_entry("Jeep2", "Jeep2")});
    ASSERT_NO_FATAL_FAILURE(load(scene({
        game_root({.roster = roster}), minimap(0),
        object("UI", "", join({object("Jeep1Controls"), object("FPSControls"), object("Jeep2Controls")})),
        object("Bodies", "",
               join({object("Jeep1"), object("FPS", "", object("Eyes", R"({"type": "Camera"})")), object("Jeep2")})),
        object("Chase", R"({"type": "Camera"}, {"type": "VehicleCamera"})"),
        object("View", R"({"type": "RosterCamera", "fields": {"roster": "Game/Roster", "chaseCamera": "Chase"}})"),
    })));
  }
  PlayerController& roster() { return *comp<PlayerController>("Game/Roster"); }
  VehicleCamera& chase() { return *comp<VehicleCamera>("Chase"); }
};

TEST_F(RosterCameraTest, TheViewFollowsEachSwitchOfTheCurrentBody) {
  struct Step {
    PlayerName body;
    bool chase_shown;
    const char* followed;  // the chase camera's target
  };
  const Step steps[] = {
      {PlayerName::Jeep1, true, "Bodies/Jeep1"},  // the roster's first entry at the start
      {PlayerName::FPS, false, "Bodies/Jeep1"},   // his own camera; the chase camera is put away
      {PlayerName::Jeep2, true, "Bodies/Jeep2"},
      {PlayerName::none, true, "Bodies/Jeep2"},   // no current body: the view stays
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(player_name_text(s.body));
    if (s.body != PlayerName::Jeep1) roster().SetVehicle(s.body);
    world->step();
    EXPECT_EQ(shown("Chase"), s.chase_shown);
    EXPECT_EQ(chase().target_object(), obj(s.followed));
  }
  EXPECT_EQ(world->error_count(), 0u);
}

TEST_F(RosterCameraTest, OnTheChaseCamerasOwnObjectItIsAProblem) {
  EXPECT_TRUE(mentions(check(scene({game_root({}), minimap(0), object("Chase", R"({"type": "Camera"}, {"type": "VehicleCamera"},
      {"type": "RosterCamera", "fields": {"roster": "Game/Roster", "chaseCamera": "Chase"}})")})),
                       "sits on the chase camera's own object"));
}

}  // namespace
}  // namespace nr::game::test
