// A small scene-hub level for the destination chain tests: the hub with its records and
// controllers, the panels, the cash and hint boxes, a roster of three cars that are real
// kinematic bodies tagged "Player" (each with the pick-up reach), the soldier with his weapon
// inventory, the three enemies with their AI (far off, out of sight), a walker tagged "Flesh",
// the level objects a test gives, and the services a level needs (preferences in memory,
// physics, headless audio, UI). Levels are written with the helpers
// below; each destination may carry a marker, a real trigger volume with LevelCompleteTrigger.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/preferences.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/core/general_controller.h"
#include "game/core/general_model.h"
#include "game/core/level_model.h"
#include "game/menus/level_selection.h"
#include "game/menus/vehicle_selection.h"
#include "game/missions/destination_info.h"
#include "game/missions/level_controller.h"
#include "game/missions/level_view.h"
#include "game/player/player_change.h"
#include "tests/support/hub_level.h"
#include "tests/support/hub_scene.h"

namespace nr::game::test {

// ---- scene text helpers

inline std::string vec(float x, float y, float z) {
  auto n = [](float v) { return std::to_string(v); };
  return "[" + n(x) + ", " + n(y) + ", " + n(z) + "]";
}

// A trigger volume of the given size at a place (relative to its parent).
inline std::string trigger_box(const std::string& name, const std::string& position, const std::string& more_components,
                               const std::string& tag = "Untagged", float size = 4) {
  return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": )" + position +
         R"(, "components": [{"type": "BoxCollider", "fields": {"is_trigger": true, "size": )" + vec(size, size, size) +
         "}}" + (more_components.empty() ? "" : ", " + more_components) + "]}";
}

// A destination's marker: the player reaching it completes the destination.
inline std::string marker(float x, float z = 0) {
  return trigger_box("Marker", vec(x, 0, z), R"({"type": "LevelCompleteTrigger"})");
}

// A destination object; `fields` is the body of its DestinationInfo fields ("" for none).
inline std::string destination(const std::string& name, const std::string& fields, const std::string& children = "") {
  return R"({"name": ")" + name + R"(", "active": false, "components": [{"type": "DestinationInfo", "fields": {)" + fields +
         R"(}}], "children": [)" + children + "]}";
}

// Level object `index` under Levels; `fields` adds to its LevelView fields, `destinations` are
// the chain, `children` more objects of the level. Its starting point is at (10, 0, 5), turned
// 90 degrees.
inline std::string level(int index, const std::string& fields, const std::string& destinations,
                         const std::string& children = "") {
  return hub_scene::level_view(
      index,
      R"("TotalTime": 120, "OneStarDeductionTime": 60, "TwoStarDeductionTime": 30, "EarnedCash": 150)" +
          (fields.empty() ? "" : ", " + fields),
      hub_scene::join({R"({"name": "Start", "position": [10, 0, 5], "rotation": [0, 90, 0]})",
                       hub_scene::group("Destinations", destinations), children}));
}

// A plain level of one destination with a marker at x = 100.
inline std::string plain_level(int index) { return level(index, "", destination("D0", "", marker(100))); }

inline std::string scene_json(const std::string& levels, const std::string& extra_roots) {
  using namespace hub_scene;
  auto car = [](int i) {
    return R"({"name": "Car)" + std::to_string(i) + R"(", "tag": "Player", "position": )" + vec(-50, 0, float(20 * i)) +
           R"(, "components": [{"type": "BoxCollider", "fields": {"size": [2, 2, 4]}},
              {"type": "Rigidbody", "fields": {"is_kinematic": true, "use_gravity": false}},
              {"type": "PickAbleObjectsPicker"}]})";
  };
  return scene({
      hub({.cars = 3,
           .general_fields = R"("OpenButton": "UI/OpenButton", "pickbtn": "UI/Pick", "btnFire": "UI/Fire")",
           .player_change_fields = on_foot_fields("DriveControls")}),
      hub_scene::levels(levels),
      panels([](int i) { return i == 0 ? timer_children(true) : i == 7 ? ok_button() : ""; }),
      group("UI", join({ui_records(), R"({"name": "OpenButton", "active": false, "components": [{"type": "Button", "fields": {"onClick": [
      {"target": "Hub/Controller", "component": "GeneralController", "operation": "OpenIt"}]}}]},
    {"name": "Pick", "active": false, "components": [{"type": "Button", "fields": {"onClick": [
      {"target": "Hub/Controller", "component": "GeneralController", "operation": "PickItem"}]}}]},
    {"name": "Skip", "active": false}, {"name": "Fire", "active": false})",
                        on_foot_ui("DriveControls"), fade(false, true), sliders()})),
      audio({true, true, true, true, true, true}),
      group("Cars", join({car(0), car(1), car(2)})),
      R"({"name": "Soldier", "active": false, "components": [{"type": "FPSPlayer"},
      {"type": "Rigidbody", "fields": {"use_gravity": false}}],
    "children": [{"name": "Camera", "children": [{"name": "Weapons", "components": [{"type": "PlayerWeapons", "fields": {
      "weaponOrder": ["Soldier/Camera/Weapons/Knife", "Soldier/Camera/Weapons/Pistol", null, "Soldier/Camera/Weapons/Rifle"],
      "switch_time": 0.4}}],
      "children": [{"name": "Knife", "active": false}, {"name": "Pistol", "active": false}, {"name": "Rifle", "active": false}]}]}]})",
      R"({"name": "FPS", "components": [{"type": "GameController", "fields": {"fpsCamera": "Soldier/Camera"}}]})",
      R"({"name": "ThirdPersonCam"})",
      group("Enemies", R"({"name": "Jason", "position": [500, 0, -500], "components": [{"type": "AI"}]},
    {"name": "Dog", "position": [520, 0, -500], "components": [{"type": "AI"}]},
    {"name": "Clown", "position": [540, 0, -500], "components": [{"type": "AI"}]})"),
      deaths(),
      R"({"name": "Walker", "tag": "Flesh", "position": [-50, 0, -40], "components": [
    {"type": "BoxCollider", "fields": {"size": [1, 2, 1]}}, {"type": "Rigidbody", "fields": {"is_kinematic": true, "use_gravity": false}}]})",
      extra_roots,
  });
}

// A world with the services a level needs and the level scene loaded for a chosen level and car,
// its first frame run (the briefing is up, time paused).
class DestinationLevel : public hub_scene::HubLevelTest {
 protected:
  void SetUp() override {
    HubLevelTest::SetUp();
    log::set_stderr(getenv("NR_TEST_LOG") != nullptr);
  }

  void load(const std::string& levels, int level = 0, int vehicle = 0, const std::string& extra_roots = "") {
    LevelSelection::levelSelected = level;
    VehicleSelection::selectedVehicle = vehicle;
    WorldOptions wo;
    wo.data_dir = NR_TEST_DATA_DIR;
    world = std::make_unique<World>(std::move(wo));
    prefs_ = static_cast<Preferences*>(&world->add_service(Preferences::open(":memory:")));
    for (auto& [k, v] : stored_ints) prefs_->set_int(k, v);
    PhysicsWorld::install(*world);
    AudioSystemOptions ao;
    ao.clip_folder = std::string(NR_DEFAULT_DATA_DIR) + "/audio";
    world->add_service(std::make_unique<AudioSystem>(*world, std::move(ao)));
    ui = &UiSystem::of(*world);
    ASSERT_NO_FATAL_FAILURE(adopt_scene(scene_json(levels, extra_roots), "destinations.json"));
    gm = comp<GeneralModel>("Hub/Model");
    lm = comp<LevelModel>("Hub/Model");
    lc = comp<LevelController>("Hub/Controller");
    change = comp<PlayerChange>("Hub/Controller");
    world->step();
  }

  // "Ok" on the briefing: time runs, the cut-scene panel shows, the start objects begin.
  void play() {
    ASSERT_TRUE(press("Panels/P7/Ok"));
    world->step();
  }

  // Puts an object somewhere and lets a few physics steps see it there.
  void move_to(const std::string& path, Vec3 p, int frames = 3) {
    obj(path)->transform().set_position(p);
    world->run_frames(frames);
  }

  LevelView& current_level() const { return *lm->CurrentLevelInfo; }
  DestinationInfo& destination_info(int level, const std::string& dest) const {
    return *comp<DestinationInfo>("Levels/L" + std::to_string(level) + "/Destinations/" + dest);
  }
  // The chain moved on as a trigger, a pick-up or a door would move it.
  void reach_current() {
    world->guarded(lc, "test", [&] { lc->ActivateNextDestinationPoint(); });
  }

  std::vector<std::pair<std::string, int>> stored_ints;
  GeneralModel* gm = nullptr;
  LevelModel* lm = nullptr;
  LevelController* lc = nullptr;
  PlayerChange* change = nullptr;

 private:
  Preferences* prefs_ = nullptr;
};

}  // namespace nr::game::test
