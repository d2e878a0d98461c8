// A small scene-hub level for the level flow, countdown and sound tests: the hub with its five
// records and six controllers, ten level objects of two destinations each, the eight panels with
// their buttons wired as a designer would, the countdown on the controls panel, the six audio
// sources with the game's clips, the roster of two cars, the soldier, the three enemies, a door
// and a pickable object. The data folder holds two tiny scenes, "Loading" and "MainMenu", so that
// leaving the level really loads a scene.
#pragma once

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/prefs/preferences.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/audio/sound_controller.h"
#include "game/core/general_controller.h"
#include "game/core/general_model.h"
#include "game/core/level_model.h"
#include "game/core/sound_model.h"
#include "game/menus/level_selection.h"
#include "game/menus/vehicle_selection.h"
#include "game/missions/level_controller.h"
#include "game/missions/level_view.h"
#include "game/missions/timer.h"

namespace nr::game::test {

inline std::string flow_scene_json() {
  auto text = [](const char* name, bool active = true) {
    return fmt::format(R"({{"name": "{}", "active": {}, "components": [{{"type": "Text"}}]}})", name, active);
  };
  auto button = [](const char* name, const char* op, const char* arg) {
    std::string a = arg ? fmt::format(R"(, "argument": {})", arg) : "";
    return fmt::format(R"({{"name": "{}", "components": [{{"type": "Button", "fields": {{"onClick": [
        {{"target": "Hub/Controller", "component": "SoundController", "operation": "ButtonClick"}},
        {{"target": "Hub/Controller", "component": "GeneralController", "operation": "{}"{}}}]}}}}]}})",
                       name, op, a);
  };
  auto source = [](const char* name, bool loop) {
    return fmt::format(R"({{"name": "{}", "components": [{{"type": "AudioSource", "fields": {{"loop": {}, "play_on_awake": false}}}}]}})",
                       name, loop);
  };

  std::string levels;
  for (int i = 0; i < 10; ++i) {
    levels += fmt::format(R"({}{{"name": "L{}", "active": false, "components": [{{"type": "LevelView", "fields": {{
        "StartingPoint": "Levels/L{}/Start", "Destinations": "Levels/L{}/Destinations",
        "TotalTime": 180, "OneStarDeductionTime": 120, "TwoStarDeductionTime": 60, "EarnedCash": 150,
        "StartingEffects": "Levels/L{}/Opening", "EndingEffects": "Levels/L{}/Ending"}}}}],
      "children": [
        {{"name": "Start", "position": [10, 0, 5]}},
        {{"name": "Opening", "active": false}},
        {{"name": "Ending", "active": false}},
        {{"name": "Destinations", "children": [
          {{"name": "D0", "active": false, "components": [{{"type": "DestinationInfo"}}]}},
          {{"name": "D1", "active": false, "components": [{{"type": "DestinationInfo", "fields": {{"Cash": 25}}}}]}}]}}]}})",
                          i ? ",\n" : "", i, i, i, i, i);
  }

  std::string panels;
  for (int i = 0; i < 8; ++i) {
    std::string children;
    switch (i) {
      case 0:
        children = R"(, "children": [
          {"name": "Timer", "components": [{"type": "Timer", "fields": {"timerText": "Panels/P0/TimerText",
            "DialogueTimeText": "Panels/P0/UsedText", "Medals": ["Panels/P0/M0", "Panels/P0/M1", "Panels/P0/M2"],
            "DialogueMedals": ["Panels/P0/DM0", "Panels/P0/DM1", "Panels/P0/DM2"]}}]},
          )" + text("TimerText") + "," + text("UsedText") +
                   R"(, {"name": "M0"}, {"name": "M1"}, {"name": "M2"}, {"name": "DM0"}, {"name": "DM1"}, {"name": "DM2"},
          )" + button("Pause", "btnEvents", R"("Pause")") + "," + button("Pick", "PickItem", nullptr) + "]";
        break;
      case 1:
        children = ", \"children\": [" + button("Resume", "btnEvents", R"("Resume")") + "," +
                   button("Restart", "btnEvents", R"("Restart")") + "," + button("Home", "btnEvents", R"("Home")") + "]";
        break;
      case 2:
        children = ", \"children\": [" + button("Next", "btnEvents", R"("Next")") + "]";
        break;
      case 4:
        children = ", \"children\": [" + button("WatchVideo", "ShowRewardVideo", nullptr) + "," +
                   button("CloseOffer", "CloseRewardPanelAndShowAd", R"("UI/RewardVideo")") + "," +
                   button("Restart", "btnEvents", R"("Restart")") + "]";
        break;
      case 7:
        children = ", \"children\": [" + button("Ok", "btnEvents", R"("Ok")") + "]";
        break;
      default:
        break;
    }
    panels += fmt::format(R"({}{{"name": "P{}", "active": false{}}})", i ? ",\n" : "", i, children);
  }

  return fmt::format(R"({{"objects": [
  {{"name": "Hub", "components": [{{"type": "Game", "fields": {{"model": "Hub/Model", "view": "Hub/View", "controller": "Hub/Controller"}}}}],
   "children": [
    {{"name": "Model", "components": [
      {{"type": "Model", "fields": {{"general": "Hub/Model", "ui": "Hub/Model", "level": "Hub/Model", "sounds": "Hub/Model", "hints": "Hub/Model"}}}},
      {{"type": "GeneralModel", "fields": {{
        "panels": ["Panels/P0", "Panels/P1", "Panels/P2", "Panels/P3", "Panels/P4", "Panels/P5", "Panels/P6", "Panels/P7"],
        "RateUsDialogue": "UI/RateUs", "player": ["Cars/Car0", "Cars/Car1"], "timer": "Panels/P0/Timer",
        "TotalCashComplete": "UI/TotalCashComplete", "EarnedCashComplete": "UI/EarnedCashComplete",
        "TotalCashFailed": "UI/TotalCashFailed", "EarnedCashFailed": "UI/EarnedCashFailed",
        "GamePlayCash": "UI/GamePlayCash", "GamePlayTotalCash": "UI/GamePlayTotalCash",
        "OpenButton": "UI/OpenButton", "skipButton": "UI/Skip", "pickbtn": "Panels/P0/Pick",
        "Enemy": "Enemies/Jason", "EnemyDog": "Enemies/Dog", "EnemyClown": "Enemies/Clown",
        "RewardVideoPanel": "UI/RewardVideo", "ScreenObjText": "UI/ScreenObjText", "PickableItem": "Pickup",
        "EnemyCameraObj": "UI/EnemyCameras"}}}},
      {{"type": "UIModel", "fields": {{"musics": "UI/MusicSlider", "sounds": "UI/SoundSlider"}}}},
      {{"type": "LevelModel", "fields": {{"FadeInAndOut": "UI/Fade", "levelFailedText": "UI/LevelFailedText",
        "FailedText": "Caught!", "levelCompleteText": "UI/LevelCompleteText", "CompletedText": "Well driven"}}}},
      {{"type": "SoundModel", "fields": {{
        "CameraSource": "Audio/Camera", "PanelsSource": "Audio/Panels", "LevelsSource": "Audio/Levels",
        "ButtonSource": "Audio/Button", "OtherSource1": "Audio/Other1", "OtherSource2": "Audio/Other2",
        "GamePlay": "music_gameplay", "PauseMenu": "music_pause", "LevelComplete": "jingle_level_complete",
        "LevelFailed": "jingle_level_failed", "LevelFailedJason": "jingle_level_failed_jason",
        "LevelFailedDog": "jingle_level_failed_dog", "ButtonClick": "button_click", "ObjectiveMenu": "music_objective",
        "OtherClip1": "engine_loop", "OtherClip2": "danger_alarm"}}}},
      {{"type": "HintModel", "fields": {{"HintBox": "UI/HintBox", "hintText": "UI/HintText", "CashBox": "UI/CashBox", "CashBoxText": "UI/CashBoxText"}}}}]}},
    {{"name": "View", "components": [{{"type": "View", "fields": {{"level": "Levels"}}}}]}},
    {{"name": "Controller", "components": [
      {{"type": "Controller", "fields": {{"general": "Hub/Controller", "level": "Hub/Controller", "sound": "Hub/Controller",
        "camera": "Hub/Controller", "hint": "Hub/Controller", "change": "Hub/Controller"}}}},
      {{"type": "GeneralController"}}, {{"type": "LevelController"}}, {{"type": "SoundController"}},
      {{"type": "CameraController"}}, {{"type": "HintController"}},
      {{"type": "PlayerChange", "fields": {{"Players": ["Cars/Car0", "Soldier"], "Enemies": ["Enemies/Jason", "Enemies/Dog", "Enemies/Clown"],
        "ThirdPersonCam": "ThirdPersonCam"}}}}]}}]}},
  {{"name": "Levels", "components": [{{"type": "Levels"}}], "children": [{}]}},
  {{"name": "Panels", "children": [{}]}},
  {{"name": "UI", "children": [
    {{"name": "RateUs", "active": false}}, {{"name": "RewardVideo", "active": false}},
    {}, {}, {}, {}, {}, {}, {}, {}, {},
    {{"name": "HintBox", "active": false}}, {}, {{"name": "CashBox", "active": false}}, {},
    {{"name": "OpenButton", "active": false, "components": [{{"type": "Button", "fields": {{"onClick": [
      {{"target": "Hub/Controller", "component": "GeneralController", "operation": "OpenIt"}}]}}}}]}},
    {{"name": "Skip", "active": false}}, {{"name": "EnemyCameras", "active": false}},
    {{"name": "Fade", "components": [{{"type": "Animator", "fields": {{"parameters": [{{"name": "isAgain", "type": "bool"}}]}}}}]}},
    {{"name": "MusicSlider", "components": [{{"type": "Slider", "fields": {{"onValueChanged": [
      {{"target": "Hub/Controller", "component": "SoundController", "operation": "onMusicVolumeChange"}}]}}}}]}},
    {{"name": "SoundSlider", "components": [{{"type": "Slider", "fields": {{"onValueChanged": [
      {{"target": "Hub/Controller", "component": "SoundController", "operation": "onSoundVolumeChange"}}]}}}}]}}]}},
  {{"name": "Audio", "children": [{}, {}, {}, {}, {}, {}]}},
  {{"name": "Cars", "children": [{{"name": "Car0"}}, {{"name": "Car1"}}]}},
  {{"name": "Soldier", "active": false}},
  {{"name": "ThirdPersonCam"}},
  {{"name": "Enemies", "children": [{{"name": "Jason"}}, {{"name": "Dog"}}, {{"name": "Clown"}}]}},
  {{"name": "Pickup"}},
  {{"name": "Doors", "children": [
    {{"name": "MainDoor", "tag": "maindoor", "components": [{{"type": "Animator", "fields": {{"parameters": [{{"name": "OpenDoor", "type": "bool"}}]}}}}]}},
    {{"name": "Room1", "tag": "roomdoor1", "components": [{{"type": "Animator", "fields": {{"parameters": [{{"name": "OpenDoor", "type": "bool"}}]}}}}]}},
    {{"name": "Room2", "tag": "roomdoor2", "components": [{{"type": "Animator", "fields": {{"parameters": [{{"name": "OpenDoor", "type": "bool"}}]}}}}]}}]}}
]}})",
                     levels, panels, text("TotalCashComplete"), text("EarnedCashComplete"), text("TotalCashFailed"),
                     text("EarnedCashFailed"), text("GamePlayCash"), text("GamePlayTotalCash"), text("ScreenObjText"),
                     text("LevelFailedText", false), text("LevelCompleteText", false), text("HintText"),
                     text("CashBoxText"), source("Camera", true), source("Panels", true), source("Levels", false),
                     source("Button", false), source("Other1", true), source("Other2", true));
}

// A world with the services a level needs (preferences in memory, headless audio with the game's
// clips, UI, platform), and the level loaded for a chosen level and car.
class FlowLevel : public ::testing::Test {
 protected:
  void SetUp() override {
    log::set_stderr(false);
    LevelSelection::levelSelected = 0;
    LevelSelection::isTimeUp = false;
    VehicleSelection::selectedVehicle = 0;
  }

  // Loads the level scene as the loading screen would, and runs its first frame.
  void load(int level = 0, int vehicle = 0) {
    LevelSelection::levelSelected = level;
    VehicleSelection::selectedVehicle = vehicle;
    WorldOptions wo;
    // The two scenes a level leaves to, next to this file (other test folders use it too).
    wo.data_dir = (std::filesystem::path(__FILE__).parent_path() / "data").string();
    world = std::make_unique<World>(std::move(wo));
    prefs_ = static_cast<Preferences*>(&world->add_service(Preferences::open(":memory:")));
    for (auto& [k, v] : stored_ints) prefs_->set_int(k, v);
    for (auto& [k, v] : stored_floats) prefs_->set_float(k, v);
    AudioSystemOptions ao;
    ao.clip_folder = std::string(NR_DEFAULT_DATA_DIR) + "/audio";
    audio_ = static_cast<AudioSystem*>(&world->add_service(std::make_unique<AudioSystem>(*world, std::move(ao))));
    ui_ = &UiSystem::of(*world);
    platform_ = static_cast<Platform*>(&world->add_service(std::make_unique<Platform>()));
    auto r = SceneLoader(*world).load_text(flow_scene_json(), "flow_level.json");
    ASSERT_TRUE(r.ok()) << r.problems[0].to_string();
    world->adopt(std::move(r.roots));
    gc = comp<GeneralController>("Hub/Controller");
    gm = comp<GeneralModel>("Hub/Model");
    lm = comp<LevelModel>("Hub/Model");
    sm = comp<SoundModel>("Hub/Model");
    timer = comp<Timer>("Panels/P0/Timer");
    world->step();
  }

  GameObject* obj(const std::string& path) const { return world->find_path(path, true); }
  template <class T>
  T* comp(const std::string& path) const {
    GameObject* o = obj(path);
    return o ? o->get_component<T>() : nullptr;
  }
  bool active(const std::string& path) const { return obj(path) && obj(path)->active_in_hierarchy(); }
  Preferences& prefs() { return *prefs_; }

  // The index of the one panel shown; -1 when none, -2 when more than one.
  int shown_panel() const {
    int shown = -1;
    for (int i = 0; i < 8; ++i)
      if (obj("Panels/P" + std::to_string(i))->active_self()) shown = shown == -1 ? i : -2;
    return shown;
  }

  // The player's tap on a button; false when it did not take the tap (hidden, say).
  bool press(const std::string& path) { return ui_->press(*comp<Button>(path)); }

  // The briefing's "Ok", then the opening sequence's end hands the controls over (panel 0).
  void start_playing() {
    ASSERT_TRUE(press("Panels/P7/Ok"));
    gc->activatingPanels(GeneralController::kControlsPanel);
    world->step();  // the countdown's first frame
  }

  LevelView& current_level() const { return *lm->CurrentLevelInfo; }
  // Reaches the remaining destinations of the chain, as the level's triggers would.
  void reach_all_destinations() {
    auto* lc = comp<LevelController>("Hub/Controller");
    for (int guard = 0; guard < 10 && !gm->isLevelComplete && !gm->isGameOver; ++guard)
      world->guarded(lc, "test", [&] { lc->ActivateNextDestinationPoint(); });
  }

  AudioSource& src(const char* name) const { return *comp<AudioSource>(std::string("Audio/") + name); }
  bool plays(const char* source, const char* clip) const {
    AudioSource& s = src(source);
    return s.is_playing() && s.clip().name() == clip;
  }
  std::string text_of(const std::string& path) const { return comp<Text>(path)->text(); }

  std::vector<std::pair<std::string, int>> stored_ints;
  std::vector<std::pair<std::string, float>> stored_floats;
  std::unique_ptr<World> world;
  GeneralController* gc = nullptr;
  GeneralModel* gm = nullptr;
  LevelModel* lm = nullptr;
  SoundModel* sm = nullptr;
  Timer* timer = nullptr;

 private:
  Preferences* prefs_ = nullptr;
  AudioSystem* audio_ = nullptr;
  UiSystem* ui_ = nullptr;
  Platform* platform_ = nullptr;
};

}  // namespace nr::game::test
