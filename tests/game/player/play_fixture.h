// A small scene-hub level for the player switch, the camera button, the wrecks and the staged
// sequences: the hub with its records and controllers, two levels (level 0 with a three-step
// opening and a two-step ending, level 1 with an opening of no steps), the eight panels, a roster
// of four cars (with three, two, no viewpoints, and no viewpoint holder at all), the chase
// camera rig with the main camera, the soldier with his character, rigid body and weapon
// inventory, the three enemies with their camera views and death scenes, the main light, and a
// mid-level sequence of two camera shots sharing one typed caption.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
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
#include "game/missions/level_view.h"
#include "game/player/player_change.h"
#include "tests/support/hub_level.h"
#include "tests/support/hub_scene.h"

namespace nr::game::play_test {

// Builds the level as one JSON text and loads it into a fresh world for the tests that derive from
// the fixture. Objects refer to each other by scene path, such as Cars/Car0/Angles/V0, so renaming
// or moving one means changing the paths that name it, here and in the tests. PlayLevel::load()
// stores the chosen level and car, creates the world with its services, adopts the scene, looks up
// the hub's components and runs one frame. The pointers it fills belong to that world and are
// renewed by the next load().
inline std::string play_scene_json() {
  using namespace hub_scene;
  // Joins n inactive objects named by prefix and index: steps("S", 3) gives S0, S1 and S2 with
  // commas between them but none at the end. The names must match the Effects paths written out in
  // the level views below.
  auto steps = [](const std::string& prefix, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += std::string(i ? ", " : "") + R"({"name": ")" + prefix + std::to_string(i) + R"(", "active": false})";
    return s;
  };
  // Writes one inactive car with its viewpoints under Angles. With features false it has no
  // ExtraFeatures component, so nothing points at its Angles child even though that child is still
  // there; car 3 is built this way.
  auto car = [](int n, int viewpoints, bool features) {
    std::string s = R"({"name": "Car)" + std::to_string(n) + R"(", "active": false)";
    if (features)
      s += R"(, "components": [{"type": "ExtraFeatures", "fields": {"CameraAngle": "Cars/Car)" + std::to_string(n) + R"(/Angles"}}])";
    std::string angles;
    // Viewpoint v sits v units up, so V0, V1 and V2 of car 0 are at heights 0, 1 and 2. For zero
    // viewpoints the loop adds nothing and Angles gets an empty child list.
    for (int v = 0; v < viewpoints; ++v)
      angles += std::string(v ? ", " : "") + R"({"name": "V)" + std::to_string(v) + R"(", "position": [0, )" + std::to_string(v) + R"(, 0]})";
    s += R"(, "children": [{"name": "Angles", "children": [)" + angles + "]}]}";
    return s;
  };
  // Each enemy starts inactive and 500 units out along z, with a sight range of 0. They differ
  // only in name and x, which is 0, 10 or 20.
  auto enemy = [](const std::string& name, int x) {
    return R"({"name": ")" + name + R"(", "active": false, "position": [)" + std::to_string(x) +
           R"(, 0, 500], "components": [{"type": "AI", "fields": {"sight_range": 0}}]})";
  };

  // The levels, panels and cars are told apart by index, so their order matters: car(2, 0, true)
  // must stay third for a test that selects car 2 to get the one without viewpoints. Panel 0 gets
  // the timer and panel 7 the OK button.
  return scene({
      hub({.cars = 4,
           .general_fields = R"("MyDirectionalLight": "Sun")",
           .player_change_fields = on_foot_fields("DrivingControls")}),
      levels(join({level_view(0, R"("TotalTime": 180,
      "OneStarDeductionTime": 120, "TwoStarDeductionTime": 60, "EarnedCash": 100,
      "isStartDelay": true, "StartDelayTime": 30, "StartingEffectObjects": ["Levels/L0/Opening"],
      "StartingEffects": "Levels/L0/Opening", "EndingEffects": "Levels/L0/Ending")",
                                  R"({"name": "Start", "position": [40, 0.5, 12], "rotation": [0, 45, 0]},
      {"name": "Opening", "active": false, "components": [{"type": "StartingEffect", "fields": {
        "Effects": ["Levels/L0/Opening/S0", "Levels/L0/Opening/S1", "Levels/L0/Opening/S2"],
        "timeToActive": [1.0, 2.0, 1.5], "isStartingEffect": true}}], "children": [)" +
                                      steps("S", 3) + R"(]},
      {"name": "Ending", "active": false, "components": [{"type": "StartingEffect", "fields": {
        "Effects": ["Levels/L0/Ending/E0", "Levels/L0/Ending/E1"], "timeToActive": [1.0, 1.0], "isStartingEffect": false}}],
       "children": [)" + steps("E", 2) + R"(]},
      {"name": "Destinations", "children": [
        {"name": "D0", "active": false, "components": [{"type": "DestinationInfo", "fields": {"isJasonAllowed": true, "isClownAllowed": true}}]},
        {"name": "D1", "active": false, "components": [{"type": "DestinationInfo"}]}]})"),
                  level_view(1, R"("TotalTime": 180,
      "isStartDelay": true, "StartDelayTime": 30, "StartingEffectObjects": ["Levels/L1/Opening"],
      "StartingEffects": "Levels/L1/Opening", "EndingEffects": "Levels/L1/Opening")",
                             R"({"name": "Start", "position": [-5, 1, -5]},
      {"name": "Opening", "active": false, "components": [{"type": "StartingEffect", "fields": {"isStartingEffect": true}}]},
      {"name": "Destinations", "children": [
        {"name": "D0", "active": false, "components": [{"type": "DestinationInfo", "fields": {"isDogAllowed": true}}]}]})")})),
      panels([](int i) { return i == 0 ? timer_children(false) : i == 7 ? ok_button() : ""; }),
      group("UI", join({ui_records(), R"({"name": "Skip", "active": false})", on_foot_ui("DrivingControls"),
                        R"({"name": "Caption", "active": false, "components": [{"type": "Text"}, {"type": "UITextTypeWriter", "fields": {"txt": "UI/Caption"}}]})",
                        fade(), sliders()})),
      audio(),
      R"({"name": "Sun", "components": [{"type": "Light", "fields": {"light_type": "directional"}}]})",
      group("Cars", join({car(0, 3, true), car(1, 2, true), car(2, 0, true), car(3, 1, false)})),
      R"({"name": "ThirdPersonCam", "active": false, "children": [
    {"name": "MainCam", "tag": "MainCamera", "components": [{"type": "Camera"}, {"type": "VehicleCamera", "fields": {"target": "Cars/Car0/Angles/V0"}}]}]})",
      R"({"name": "Soldier", "active": false, "children": [
    {"name": "Body", "components": [{"type": "FPSPlayer", "fields": {"PlayerWeaponsComponent": "Soldier/Body/FpsCamera/Weapons"}},
                                    {"type": "Rigidbody"}],
     "children": [{"name": "FpsCamera", "children": [{"name": "Weapons", "components": [{"type": "PlayerWeapons"}]}]}]}]})",
      group("Enemies", join({enemy("Jason", 0), enemy("Dog", 10), enemy("Clown", 20)})),
      R"({"name": "MidScene", "active": false, "components": [{"type": "ActivateMidScene", "fields": {
    "Effects": ["MidScene/Shot0", "MidScene/Shot1"], "timeToActive": [3.0, 2.0]}}],
   "children": [
    {"name": "Shot0", "active": false, "components": [{"type": "StartingEffectSmall", "fields": {
      "cam1": "MidScene/Shot0/Cam1", "cam2": "MidScene/Shot0/Cam2", "TextShow": "UI/Caption",
      "obj1": "Jason is near", "obj2": "Run to the gate", "camTime": 1.5, "objective_speed1": 1, "objective_speed2": 2,
      "isLightOff": true}}],
     "children": [{"name": "Cam1"}, {"name": "Cam2", "active": false}]},
    {"name": "Shot1", "active": false, "components": [{"type": "StartingEffectSmall", "fields": {
      "cam1": "MidScene/Shot1/Cam1", "cam2": "MidScene/Shot1/Cam2", "TextShow": "UI/Caption",
      "obj1": "Hide", "obj2": "Now", "camTime": 1.0}}],
     "children": [{"name": "Cam1"}, {"name": "Cam2", "active": false}]}]})",
      deaths(R"("rotation": [0, 30, 0])"),
  });
}

// A world with the services a level needs (preferences in memory, headless audio with the
// game's clips, UI, platform), the level loaded for a chosen level and car, and its first frame.
class PlayLevel : public hub_scene::HubLevelTest {
 protected:
  // Can be called more than once in a test, as the death scene tests do for each case. The
  // defaults choose level 0 and car 0.
  void load(int level = 0, int vehicle = 0) {
    // These two values are static and outlive a world, so both are written on every load;
    // otherwise a test would start with the level or car that an earlier one chose.
    LevelSelection::levelSelected = level;
    VehicleSelection::selectedVehicle = vehicle;
    // The new world is constructed before the assignment destroys the old one. Object and
    // component pointers taken from the old world must not be used after this line.
    world = std::make_unique<World>();
    // An in-memory store starts empty for each world, so preferences saved in one test cannot
    // reach the next.
    world->add_service(Preferences::open(":memory:"));
    world->add_service(std::make_unique<AudioSystem>(*world));
    ui = &UiSystem::of(*world);
    world->add_service(std::make_unique<Platform>());
    // The services are in place before the first object joins the world. A fatal failure here
    // leaves load() at once, before the lookups below.
    ASSERT_NO_FATAL_FAILURE(adopt_scene(play_scene_json(), "play_level.json"));
    gc = comp<GeneralController>("Hub/Controller");
    gm = comp<GeneralModel>("Hub/Model");
    lm = comp<LevelModel>("Hub/Model");
    change = comp<PlayerChange>("Hub/Controller");
    // One step gives the scene its first frame, so a test starts with a level already under way
    // and not with objects that have only been adopted.
    world->step();
  }

  // These point into the world and do not own anything; they are null until the first load().
  GeneralController* gc = nullptr;
  GeneralModel* gm = nullptr;
  LevelModel* lm = nullptr;
  PlayerChange* change = nullptr;
};

}  // namespace nr::game::play_test
