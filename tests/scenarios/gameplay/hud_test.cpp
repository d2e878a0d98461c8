// The play screen's controls on the real scene: each steering scheme (the wheel dragged, the
// arrows held, the phone tilted) drives the car together with the pedals under a second finger;
// the move stick walks the soldier; the guide points the way as the car turns and the minimap
// puts it on the map; the town's wall stops a car; a flipped or stuck car is put back on a road.
#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/pref_keys.h"
#include "game/hud/destination_guide.h"
#include "game/hud/steering_wheel.h"
#include "game/missions/timer.h"
#include "game/player/vehicle_reset.h"
#include "gameplay_fixture.h"
#include "kits/fps/first_person_body.h"
#include "kits/vehicle/vehicle_controller.h"

namespace nr::game::test {
namespace {

constexpr float kRadToDeg = 57.2957795f;
const char* const kControls = "Hub/Canvas/Panels/Controls";
const char* const kSteers = "Hub/Canvas/Panels/Controls/DrivingControls/Steers";

class Hud : public GameplayScene {
 protected:
  // Level 0 with the steering scheme `scheme` stored, up to the controls.
  void drive_level0(int scheme) {
    prefs->set_int(keys::kSteer, scheme);
    LevelSelection::levelSelected = 0;
    ASSERT_TRUE(world.scenes().load_now("GamePlay"));
    world.step();
    ASSERT_TRUE(run_script("ok_and_controls.session"));
    car_ = general()->player[0].get();
    ASSERT_TRUE(car_ && car_->active_in_hierarchy());
  }
  GameObject& object(const std::string& path) {
    GameObject* o = world.find_path(path, true);
    if (!o) throw std::runtime_error("no " + path);
    return *o;
  }
  ScreenPoint centre_of(const std::string& path) {
    const Rect r = UiSystem::of(world).screen_rect_of(object(path));
    return {(r.x_min + r.x_max) * 0.5f, (r.y_min + r.y_max) * 0.5f};
  }
  float heading() const {
    const Vec3 f = car_->transform().forward();
    return std::atan2(f.x, f.z) * kRadToDeg;
  }
  VehicleController& vc() { return *car_->get_component<VehicleController>(); }
  // Puts the car at rest at (x, z), facing `yaw`, turned `roll` about its length.
  void place_car(float x, float z, float yaw, float roll = 0) {
    auto* rb = car_->get_component<Rigidbody>();
    rb->set_velocity({});
    rb->set_angular_velocity({});
    car_->transform().set_position_and_rotation({x, 1.0f, z}, Quat::euler(0, yaw, roll));
  }
  GameObject* car_ = nullptr;
};

// ---------------------------------------------------------------- steering schemes

TEST_F(Hud, EachSteeringSchemeDrivesTheCarWithThePedalsUnderASecondFinger) {
  struct Case {
    int scheme;
    const char* name;
    float turn;  // the way the car must turn: 1 right, -1 left
  } cases[] = {{0, "wheel dragged clockwise", 1}, {1, "left arrow held", -1}, {2, "tilted left", -1},
               {2, "tilted right", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    drive_level0(c.scheme);
    if (HasFatalFailure()) return;
    place_car(-100, 0, 90);
    world.run_seconds(0.5);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(object(std::string(kSteers) + "/" + (i == 0 ? "Wheel" : i == 1 ? "Arrows" : "Tilt")).active_self(),
                i == c.scheme)
          << "only the stored scheme is shown";
    EXPECT_EQ(general()->steerSaved, c.scheme);
    const float start = heading();

    // Finger 1 on the gas pedal for the whole drive.
    const ScreenPoint gas = centre_of(std::string(kControls) + "/DrivingControls/Gas");
    input->touch_begin(1, gas.x, gas.y);
    if (c.scheme == 0) {
      // Finger 2 takes the wheel at its top and drags a quarter turn clockwise, to its right.
      const std::string wheel = std::string(kSteers) + "/Wheel";
      const Rect r = UiSystem::of(world).screen_rect_of(object(wheel));
      const ScreenPoint mid = centre_of(wheel);
      const float radius = r.width() * 0.4f;
      input->touch_begin(2, mid.x, mid.y - radius);
      world.step();
      for (int k = 1; k <= 6; ++k) {
        const float a = 1.5708f * float(k) / 6;
        input->touch_move(2, mid.x + radius * std::sin(a), mid.y - radius * std::cos(a));
        world.step();
      }
      auto* w = object(wheel).get_component<SteeringWheel>();
      EXPECT_NEAR(w->angle(), 90, 1);
      EXPECT_NEAR(object(wheel + "/Spoke").get_component<RectTransform>()->rotation(), -90, 1) << "the rim turns";
    } else if (c.scheme == 1) {
      const ScreenPoint left = centre_of(std::string(kSteers) + "/Arrows/Left");
      input->touch_begin(2, left.x, left.y);
    } else {
      input->set_control("Tilt", 0.4f * c.turn);
    }
    world.run_seconds(2.0);
    EXPECT_GT(vc().input.throttle, 0.9f) << "the gas pedal is held at the same time";
    EXPECT_NEAR(vc().input.steering, c.scheme == 0 ? 0.75f : c.scheme == 1 ? -1.0f : 0.78f * c.turn, 0.03f);
    EXPECT_GT(vc().forward_speed(), 3);
    EXPECT_GT(std::remainder(heading() - start, 360.0f) * c.turn, 20) << "turned " << heading() - start;

    // Let go: the steering returns to straight and the gas goes.
    input->touch_end(1, gas.x, gas.y);
    input->touch_end(2, 0, 0);
    input->set_control("Tilt", 0);
    world.run_seconds(0.6);
    EXPECT_EQ(vc().input.throttle, 0);
    EXPECT_EQ(vc().input.steering, 0);
  }
}

TEST_F(Hud, TheMoveStickWalksTheSoldierAndAFingerOnItDoesNotLookRound) {
  LevelSelection::levelSelected = 1;
  ASSERT_TRUE(world.scenes().load_now("GamePlay"));
  Autopilot pilot(world, pilot_out());
  ASSERT_EQ(pilot.play_destinations(1, 120), AutoplayResult::Outcome::playing) << pilot_log.str();
  pilot.release();
  world.run_seconds(1.5);
  auto* body = world.find_object_of_type<FirstPersonBody>();
  ASSERT_NE(body, nullptr);
  const std::string stick = std::string(kControls) + "/FootControls/MoveStick";
  const Rect r = UiSystem::of(world).screen_rect_of(object(stick));
  const ScreenPoint mid = centre_of(stick);
  const Vec3 f0 = body->object().transform().forward();
  input->touch_begin(3, mid.x, mid.y);
  world.step();
  input->touch_move(3, mid.x, mid.y - r.height());  // pushed up past the pad's edge
  world.run_seconds(0.5);
  EXPECT_NEAR(body->inputY, 1, 1e-4f);
  EXPECT_NEAR(body->inputX, 0, 1e-4f);
  const Vec3 f1 = body->object().transform().forward();
  EXPECT_NEAR(f0.x * f1.x + f0.z * f1.z, 1, 1e-3f) << "the stick's finger did not turn him";
  input->touch_end(3, mid.x, mid.y);
  world.run_seconds(0.2);
  EXPECT_EQ(body->inputY, 0);

  // The jump button under another finger jumps.
  const ScreenPoint jump = centre_of(std::string(kControls) + "/FootControls/JumpButton");
  const float y0 = body->object().transform().position().y;
  input->touch_begin(4, jump.x, jump.y);
  world.run_seconds(0.3);
  input->touch_end(4, jump.x, jump.y);
  EXPECT_GT(body->object().transform().position().y, y0 + 0.2f);
}

// ---------------------------------------------------------------- the guide and the minimap

TEST_F(Hud, TheGuidePointsAtTheDestinationAsTheCarTurns) {
  drive_level0(0);
  if (HasFatalFailure()) return;
  auto* guide = world.find_object_of_type<DestinationGuide>();
  ASSERT_NE(guide, nullptr);
  auto* arrow = object(std::string(kControls) + "/Guide/Arrow").get_component<RectTransform>();
  // The first destination is the diner's marker at (-180, 0); the car waits 60 m west of it.
  struct Case {
    float yaw;      // the car's heading
    float bearing;  // where the destination lies from it, right positive
  } cases[] = {{90, 0}, {0, 90}, {180, -90}, {45, 45}, {270, 180}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yaw);
    place_car(-240, 0, c.yaw);
    world.step();
    world.step();
    ASSERT_TRUE(guide->has_target());
    EXPECT_NEAR(std::fabs(std::remainder(guide->bearing() - c.bearing, 360.0f)), 0, 1.5f);
    // The arrow picture points right; straight ahead it points up (a quarter turn).
    EXPECT_NEAR(std::fabs(std::remainder(arrow->rotation() - (90 - c.bearing), 360.0f)), 0, 1.5f);
    EXPECT_NEAR(guide->distance(), 60, 1);
  }
  EXPECT_EQ(object(std::string(kControls) + "/Guide/Distance").get_component<Text>()->text(), "60 m");

  // On the minimap (the town's 640 m on 200 units, north up) the car is 75 units west of the
  // centre and the destination's dot 56 units west.
  auto map_x = [&](const char* dot) {
    const Rect r = UiSystem::of(world).canvas_rect_of(object(std::string(kControls) + "/Minimap/" + dot));
    const Rect m = UiSystem::of(world).canvas_rect_of(object(std::string(kControls) + "/Minimap"));
    return (r.x_min + r.x_max) * 0.5f - (m.x_min + m.x_max) * 0.5f;
  };
  EXPECT_NEAR(map_x("Player"), -240 * 200.0f / 640, 1);
  EXPECT_NEAR(map_x("Destination"), -180 * 200.0f / 640, 1);
  EXPECT_FALSE(object(std::string(kControls) + "/Minimap/Jason").active_self()) << "no enemy roams in level 0";
}

TEST_F(Hud, TheGuideLeadsThroughTheWayPointsToTheTurn) {
  drive_level0(0);
  if (HasFatalFailure()) return;
  auto* guide = world.find_object_of_type<DestinationGuide>();
  // Destination 2 ("Turn north on Route 9") at (200, 40) is led to through the corner (196, 0).
  Autopilot pilot(world, pilot_out());
  ASSERT_EQ(pilot.play_destinations(2, 120), AutoplayResult::Outcome::playing) << pilot_log.str();
  pilot.release();
  place_car(120, 0, 90);
  world.step();
  world.step();
  EXPECT_NEAR(guide->heading_for().x, 196, 0.1f);
  EXPECT_NEAR(std::fabs(guide->bearing()), 0, 1.5f) << "straight on to the corner, not across the corner";
  EXPECT_NEAR(guide->distance(), 76 + std::hypot(4.0f, 40.0f), 1);
  place_car(194, 0, 90);  // at the corner: on to the destination, off to the left
  world.step();
  world.step();
  EXPECT_NEAR(guide->heading_for().z, 40, 0.1f);
  EXPECT_LT(guide->bearing(), -80);
}

// ---------------------------------------------------------------- the town's edge and resets

TEST_F(Hud, ACarDrivenAtTheEdgeStopsAtTheWall) {
  drive_level0(1);
  if (HasFatalFailure()) return;
  struct Case {
    float x, z, yaw;
  } cases[] = {{280, 0, 90}, {0, 280, 0}, {-280, 40, 270}, {60, -285, 180}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yaw);
    place_car(c.x, c.z, c.yaw);
    input->set_control("Throttle", 1);
    world.run_seconds(8);
    input->set_control("Throttle", 0);
    const Vec3 p = car_->transform().position();
    EXPECT_LT(std::max(std::fabs(p.x), std::fabs(p.z)), 316) << p.x << ", " << p.z;
    EXPECT_GT(p.y, 0) << "still on the ground";
  }
}

TEST_F(Hud, AFlippedCarIsPutBackOnItsWheelsAtTheLastRoadPointItPassed) {
  drive_level0(0);
  if (HasFatalFailure()) return;
  auto* reset = world.find_object_of_type<VehicleReset>();
  ASSERT_NE(reset, nullptr);
  GameObject& button = object(std::string(kControls) + "/DrivingControls/ResetButton");
  Timer* timer = general()->timer.get();

  // Along Main Street past a road point, then over on its roof in the field beside it.
  place_car(-120, 0, 90);
  world.run_seconds(0.3);
  ASSERT_NE(reset->last_point(), nullptr);
  const Vec3 road = reset->last_point()->transform().position();
  place_car(-110, 30, 90, 180);
  world.run_seconds(2.0);
  EXPECT_FALSE(button.active_self()) << "not before 3 s upside down";
  input->press_key("R");
  world.step();
  input->release_key("R");
  EXPECT_LT(car_->transform().up().y, 0) << "R does nothing before it is offered";
  world.run_seconds(1.5);
  EXPECT_TRUE(button.active_self());
  const float clock = timer->timeStart;
  input->press_key("R");
  world.step();
  input->release_key("R");
  world.step();
  const Vec3 p = car_->transform().position();
  EXPECT_NEAR(p.x, road.x, 0.5f);
  EXPECT_NEAR(p.z, road.z, 0.5f);
  EXPECT_GT(car_->transform().up().y, 0.99f) << "on its wheels";
  EXPECT_FALSE(button.active_self());
  world.run_seconds(1.0);
  EXPECT_LT(timer->timeStart, clock - 0.9f) << "the clock runs on";

  // Stuck against the town's wall with the gas held: offered after 3 s. Not once the level is over.
  place_car(300, 0, 90);
  input->set_control("Throttle", 1);
  world.run_seconds(8);
  EXPECT_TRUE(reset->offered());
  general()->isGameOver = true;
  world.step();
  EXPECT_FALSE(reset->offered());
  EXPECT_FALSE(button.active_self());
  input->set_control("Throttle", 0);
}

TEST_F(Hud, ResetPointsLieOnRoadsOutsideEveryTriggerVolume) {
  ASSERT_TRUE(world.scenes().load_now("GamePlay"));
  GameObject& points = object("ResetPoints");
  ASSERT_GT(points.child_count(), 50u);
  std::vector<BoxCollider*> triggers;
  for (BoxCollider* b : world.find_objects_of_type<BoxCollider>(true))
    if (b->is_trigger()) triggers.push_back(b);
  ASSERT_GT(triggers.size(), 40u);
  for (size_t i = 0; i < points.child_count(); ++i) {
    const Vec3 p = points.child(i)->transform().position();
    for (BoxCollider* b : triggers) {
      const Vec3 c = b->object().transform().position() + b->center();
      const Vec3 s = b->size();
      const bool inside = std::fabs(p.x - c.x) < s.x / 2 + 2.5f && std::fabs(p.z - c.z) < s.z / 2 + 2.5f;
      EXPECT_FALSE(inside) << points.child(i)->name() << " in " << b->object().path();
    }
  }
}

}  // namespace
}  // namespace nr::game::test
