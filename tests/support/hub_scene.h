// The pieces of the small scene-hub levels the gameplay tests load, as scene JSON text: the hub
// with its records and controllers, the eight panels, the UI records, the six audio sources, the
// level objects and the groups that hold cars, enemies and death scenes. A fixture composes its
// scene from these and its own objects, saying only where its level differs.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace nr::hub_scene {

// The pieces that are not empty, joined as the elements of a JSON array.
inline std::string join(const std::vector<std::string>& pieces) {
  std::string s;
  for (const std::string& p : pieces) {
    if (p.empty()) continue;
    if (!s.empty()) s += ",\n";
    s += p;
  }
  return s;
}

// The scene file with these root objects.
inline std::string scene(const std::vector<std::string>& roots) { return "{\"objects\": [\n" + join(roots) + "\n]}"; }

// An object that only holds others; `children` is joined element text ("" for none).
inline std::string group(const std::string& name, const std::string& children) {
  return R"({"name": ")" + name + R"(", "children": [)" + children + "]}";
}

// A UI text, shown or hidden.
inline std::string text(const std::string& name, bool active = true) {
  return R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") +
         R"(, "components": [{"type": "Text"}]})";
}

// ---- the hub

// Where the hubs of the fixtures differ. The fields are written as JSON members
// (`"name": value, ...`) and added to the ones every hub has.
struct Hub {
  int cars = 2;                        // the roster GeneralModel.player lists: Cars/Car0, Cars/Car1, ...
  std::string general_fields{};        // more GeneralModel fields
  std::string level_fields{};          // more LevelModel fields
  std::string player_change_fields{};  // more PlayerChange fields
  std::string children{};              // more objects under Hub, after Model, View and Controller
};

// The PlayerChange fields for getting out on foot: the two sets of controls (the driving one
// named `drive_controls` under UI), the enemies' camera views, their death scenes and the camera
// button.
inline std::string on_foot_fields(const std::string& drive_controls) {
  return R"("UI": ["UI/)" + drive_controls + R"(", "UI/FootControls"],
        "EnemyCameras": ["UI/EnemyCameras/Jason", "UI/EnemyCameras/Dog", "UI/EnemyCameras/Clown"],
        "DeathAnimations": ["Deaths/Jason", "Deaths/Dog", "Deaths/Clown"], "CameraScitchBtn": "UI/CameraSwitch")";
}

// The Hub root: the Game with its Model (the general, UI, level, sound and hint records), View
// and Controller (the general, level, sound, camera and hint controllers and the player switch).
// The records name the objects the other pieces make: Panels/P0..P7, the timer on P0, the UI
// records, the six sources under Audio, the roster under Cars, the soldier and the three enemies.
inline std::string hub(const Hub& h) {
  std::string players;
  for (int i = 0; i < h.cars; ++i) players += std::string(i ? ", " : "") + R"("Cars/Car)" + std::to_string(i) + R"(")";
  auto more = [](const std::string& fields) { return fields.empty() ? std::string() : ", " + fields; };
  return R"({"name": "Hub", "components": [{"type": "Game", "fields": {"model": "Hub/Model", "view": "Hub/View", "controller": "Hub/Controller"}}],
   "children": [
    {"name": "Model", "components": [
      {"type": "Model", "fields": {"general": "Hub/Model", "ui": "Hub/Model", "level": "Hub/Model", "sounds": "Hub/Model", "hints": "Hub/Model"}},
      {"type": "GeneralModel", "fields": {
        "panels": ["Panels/P0", "Panels/P1", "Panels/P2", "Panels/P3", "Panels/P4", "Panels/P5", "Panels/P6", "Panels/P7"],
        "RateUsDialogue": "UI/RateUs", "player": [)" +
         players + R"(], "timer": "Panels/P0/Timer",
        "TotalCashComplete": "UI/TotalCashComplete", "EarnedCashComplete": "UI/EarnedCashComplete",
        "TotalCashFailed": "UI/TotalCashFailed", "EarnedCashFailed": "UI/EarnedCashFailed",
        "GamePlayCash": "UI/GamePlayCash", "GamePlayTotalCash": "UI/GamePlayTotalCash",
        "skipButton": "UI/Skip", "Enemy": "Enemies/Jason", "EnemyDog": "Enemies/Dog", "EnemyClown": "Enemies/Clown",
        "RewardVideoPanel": "UI/RewardVideo", "ScreenObjText": "UI/ScreenObjText", "EnemyCameraObj": "UI/EnemyCameras")" +
         more(h.general_fields) + R"(}},
      {"type": "UIModel", "fields": {"musics": "UI/MusicSlider", "sounds": "UI/SoundSlider"}},
      {"type": "LevelModel", "fields": {"FadeInAndOut": "UI/Fade", "levelFailedText": "UI/LevelFailedText",
        "levelCompleteText": "UI/LevelCompleteText")" +
         more(h.level_fields) + R"(}},
      {"type": "SoundModel", "fields": {
        "CameraSource": "Audio/Camera", "PanelsSource": "Audio/Panels", "LevelsSource": "Audio/Levels",
        "ButtonSource": "Audio/Button", "OtherSource1": "Audio/Other1", "OtherSource2": "Audio/Other2",
        "GamePlay": "music_gameplay", "PauseMenu": "music_pause", "LevelComplete": "jingle_level_complete",
        "LevelFailed": "jingle_level_failed", "LevelFailedJason": "jingle_level_failed_jason",
        "LevelFailedDog": "jingle_level_failed_dog", "ButtonClick": "button_click", "ObjectiveMenu": "music_objective",
        "OtherClip1": "engine_loop", "OtherClip2": "danger_alarm"}},
      {"type": "HintModel", "fields": {"HintBox": "UI/HintBox", "hintText": "UI/HintText", "CashBox": "UI/CashBox", "CashBoxText": "UI/CashBoxText"}}]},
    {"name": "View", "components": [{"type": "View", "fields": {"level": "Levels"}}]},
    {"name": "Controller", "components": [
      {"type": "Controller", "fields": {"general": "Hub/Controller", "level": "Hub/Controller", "sound": "Hub/Controller",
        "camera": "Hub/Controller", "hint": "Hub/Controller", "change": "Hub/Controller"}},
      {"type": "GeneralController"}, {"type": "LevelController"}, {"type": "SoundController"},
      {"type": "CameraController"}, {"type": "HintController"},
      {"type": "PlayerChange", "fields": {"Players": ["Cars/Car0", "Soldier"],
        "Enemies": ["Enemies/Jason", "Enemies/Dog", "Enemies/Clown"], "ThirdPersonCam": "ThirdPersonCam")" +
         more(h.player_change_fields) + "}}]}" + (h.children.empty() ? "" : ",\n    " + h.children) + "]}";
}

// ---- the panels

// Panel 0's countdown with its two time texts; with `medals`, the three medals of the controls
// panel and the three of the dialogue (M0..M2, DM0..DM2) too.
inline std::string timer_children(bool medals) {
  std::string timer =
      R"({"name": "Timer", "components": [{"type": "Timer", "fields": {"timerText": "Panels/P0/TimerText",
          "DialogueTimeText": "Panels/P0/UsedText")";
  if (medals)
    timer += R"(, "Medals": ["Panels/P0/M0", "Panels/P0/M1", "Panels/P0/M2"],
          "DialogueMedals": ["Panels/P0/DM0", "Panels/P0/DM1", "Panels/P0/DM2"])";
  timer += "}}]}";
  return join(
      {timer, text("TimerText"), text("UsedText"),
       medals ? R"({"name": "M0"}, {"name": "M1"}, {"name": "M2"}, {"name": "DM0"}, {"name": "DM1"}, {"name": "DM2"})"
              : ""});
}

// The briefing's "Ok" (on panel 7), which tells the general controller only.
inline std::string ok_button() {
  return R"({"name": "Ok", "components": [{"type": "Button", "fields": {"onClick": [
        {"target": "Hub/Controller", "component": "GeneralController", "operation": "btnEvents", "argument": "Ok"}]}}]})";
}

// The Panels root with the eight hidden panels P0..P7; `children(i)` gives panel i's children as
// joined element text ("" for none).
inline std::string panels(const std::function<std::string(int)>& children) {
  std::string p;
  for (int i = 0; i < 8; ++i) {
    const std::string c = children(i);
    p += std::string(i ? ",\n" : "") + R"({"name": "P)" + std::to_string(i) + R"(", "active": false)" +
         (c.empty() ? "" : R"(, "children": [)" + c + "]") + "}";
  }
  return group("Panels", p);
}

// ---- the UI

// The UI objects the general and hint records name: the rate-us and reward-video dialogues, the
// cash, objective and level texts (the level's failed and complete texts hidden), the hint box
// and the cash box.
inline std::string ui_records() {
  return join({R"({"name": "RateUs", "active": false}, {"name": "RewardVideo", "active": false})",
               text("TotalCashComplete"), text("EarnedCashComplete"), text("TotalCashFailed"), text("EarnedCashFailed"),
               text("GamePlayCash"), text("GamePlayTotalCash"), text("ScreenObjText"), text("LevelFailedText", false),
               text("LevelCompleteText", false), text("HintText"), text("CashBoxText"),
               R"({"name": "HintBox", "active": false}, {"name": "CashBox", "active": false})"});
}

// The UI objects of on_foot_fields: the driving controls (shown) and the on-foot ones, the enemy
// camera views and the camera button (hidden).
inline std::string on_foot_ui(const std::string& drive_controls) {
  return R"({"name": ")" + drive_controls + R"("}, {"name": "FootControls", "active": false},
    {"name": "EnemyCameras", "active": false, "children": [{"name": "Jason", "active": false}, {"name": "Dog", "active": false}, {"name": "Clown", "active": false}]},
    {"name": "CameraSwitch", "active": false})";
}

// The fade the level record plays, shown unless `active` is false, with its "isAgain" switch (off
// unless `is_again`).
inline std::string fade(bool active = true, bool is_again = false) {
  return std::string(R"({"name": "Fade", )") + (active ? "" : R"("active": false, )") +
         R"("components": [{"type": "Animator", "fields": {"parameters": [{"name": "isAgain", "type": "bool")" +
         (is_again ? R"(, "default": true)" : "") + "}]}}]}";
}

// The music and sound volume sliders, wired to nothing.
inline std::string sliders() {
  return R"({"name": "MusicSlider", "components": [{"type": "Slider"}]}, {"name": "SoundSlider", "components": [{"type": "Slider"}]})";
}

// ---- sound

// The Audio root with the six sources the sound record names (Camera, Panels, Levels, Button,
// Other1, Other2), none playing on awake. `loops` says, source by source, whether it loops;
// empty leaves looping to the source's own default.
inline std::string audio(const std::vector<bool>& loops = {}) {
  static const char* const names[] = {"Camera", "Panels", "Levels", "Button", "Other1", "Other2"};
  std::string s;
  for (size_t i = 0; i < 6; ++i) {
    std::string loop = loops.empty() ? "" : std::string(R"("loop": )") + (loops.at(i) ? "true" : "false") + ", ";
    s += std::string(i ? ", " : "") + R"({"name": ")" + names[i] +
         R"(", "components": [{"type": "AudioSource", "fields": {)" + loop + R"("play_on_awake": false}}]})";
  }
  return group("Audio", s);
}

// ---- levels and groups

// The Levels root (with its Levels record) holding the level objects.
inline std::string levels(const std::string& level_objects) {
  return R"({"name": "Levels", "components": [{"type": "Levels"}], "children": [)" + level_objects + "]}";
}

// Level object `index` (L0, L1, ...), hidden, its LevelView starting at its child "Start" and
// taking its chain from its child "Destinations"; `fields` are more LevelView fields, `children`
// its children as joined element text.
inline std::string level_view(int index, const std::string& fields, const std::string& children) {
  const std::string l = "Levels/L" + std::to_string(index);
  const std::string view = R"("StartingPoint": ")" + l + R"(/Start", "Destinations": ")" + l + R"(/Destinations")" +
                           (fields.empty() ? "" : ", " + fields);
  return R"({"name": "L)" + std::to_string(index) +
         R"(", "active": false, "components": [{"type": "LevelView", "fields": {)" + view + R"(}}], "children": [)" +
         children + "]}";
}

// The Deaths root with the three hidden death scenes PlayerChange shows; `jason` adds members to
// Jason's (a turn, say).
inline std::string deaths(const std::string& jason = "") {
  return group("Deaths", R"({"name": "Jason", "active": false)" + (jason.empty() ? "" : ", " + jason) +
                             R"(}, {"name": "Dog", "active": false}, {"name": "Clown", "active": false})");
}

}  // namespace nr::hub_scene
