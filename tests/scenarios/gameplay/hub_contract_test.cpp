// The hub's data contract on the real gameplay scene: every reference the level flow uses
// without testing it is required, and every array it indexes by position has its least size, so
// `--check` names each one that scene data leaves out (component, object path and field).
#include <functional>

#include "gameplay_fixture.h"
#include "tests/support/checked_text.h"

namespace nr::game::test {
namespace {

using Edit = std::function<JsonValue(const JsonValue&)>;

// A copy of `v` whose first component of `type` has its field `field` replaced by edit(old).
JsonValue edited(const JsonValue& v, const std::string& type, const std::string& field, const Edit& edit, bool& done) {
  if (v.is_array()) {
    JsonValue a = JsonValue::array();
    for (const JsonValue& e : v.items()) a.push_back(edited(e, type, field, edit, done));
    return a;
  }
  if (!v.is_object()) return v;
  const JsonValue* t = v.find("type");
  const bool target = !done && t && t->is_string() && t->as_string() == type && v.find("fields");
  JsonValue o = JsonValue::object();
  for (const auto& [key, value] : v.members()) {
    if (target && key == "fields") {
      JsonValue fields = value;
      const JsonValue* old = value.find(field);
      fields.set(field, edit(old ? *old : JsonValue()));
      done = true;
      o.set(key, std::move(fields));
    } else {
      o.set(key, edited(value, type, field, edit, done));
    }
  }
  return o;
}

JsonValue nulled(const JsonValue&) { return JsonValue(); }
// The array with only its first n entries.
Edit first(size_t n) {
  return [n](const JsonValue& a) {
    JsonValue out = JsonValue::array();
    for (size_t i = 0; i < n && i < a.size(); ++i) out.push_back(a[i]);
    return out;
  };
}
// The array with entry i emptied.
Edit emptied(size_t i) {
  return [i](const JsonValue& a) {
    JsonValue out = JsonValue::array();
    for (size_t k = 0; k < a.size(); ++k) out.push_back(k == i ? JsonValue() : a[k]);
    return out;
  };
}

struct Case {
  const char* component;
  const char* field;
  Edit edit;
  const char* expected;  // the end of the checker's line; null: "FIELD: a required reference is not set"
};

class HubContract : public GameplayScene {};

TEST_F(HubContract, CheckNamesEveryRequiredReferenceAndIndexedArrayTheSceneLeavesOut) {
  const std::string scene = world.scenes().scene_file("GamePlay");
  auto doc = JsonValue::parse(read_file(scene));
  ASSERT_TRUE(doc);
  const Case cases[] = {
      // The hub and its records.
      {"Game", "model", nulled, nullptr},
      {"Game", "view", nulled, nullptr},
      {"Game", "controller", nulled, nullptr},
      {"Model", "general", nulled, nullptr},
      {"Model", "level", nulled, nullptr},
      {"Model", "sounds", nulled, nullptr},
      {"Model", "hints", nulled, nullptr},
      {"Model", "ui", nulled, nullptr},
      {"View", "level", nulled, nullptr},
      {"Controller", "general", nulled, nullptr},
      {"Controller", "level", nulled, nullptr},
      {"Controller", "sound", nulled, nullptr},
      {"Controller", "camera", nulled, nullptr},
      {"Controller", "hint", nulled, nullptr},
      {"Controller", "change", nulled, nullptr},
      // What the level flow uses without testing it.
      {"GeneralModel", "Enemy", nulled, nullptr},
      {"GeneralModel", "timer", nulled, nullptr},
      {"GeneralModel", "RateUsDialogue", nulled, nullptr},
      {"GeneralModel", "RewardVideoPanel", nulled, nullptr},
      {"GeneralModel", "TotalCashComplete", nulled, nullptr},
      {"GeneralModel", "EarnedCashComplete", nulled, nullptr},
      {"GeneralModel", "OpenButton", nulled, nullptr},
      {"GeneralModel", "pickbtn", nulled, nullptr},
      {"GeneralModel", "GamePlayCash", nulled, nullptr},
      {"GeneralModel", "GamePlayTotalCash", nulled, nullptr},
      {"GeneralModel", "ScreenObjText", nulled, nullptr},
      {"GeneralModel", "EnemyCameraObj", nulled, nullptr},
      {"GeneralModel", "btnFire", nulled, nullptr},
      {"LevelModel", "FadeInAndOut", nulled, nullptr},
      {"LevelView", "StartingPoint", nulled, nullptr},
      {"LevelView", "Destinations", nulled, nullptr},
      {"LevelView", "StartingEffects", nulled, nullptr},
      {"LevelView", "EndingEffects", nulled, nullptr},
      {"SoundModel", "CameraSource", nulled, nullptr},
      {"SoundModel", "PanelsSource", nulled, nullptr},
      {"SoundModel", "LevelsSource", nulled, nullptr},
      {"SoundModel", "ButtonSource", nulled, nullptr},
      {"SoundModel", "OtherSource1", nulled, nullptr},
      {"SoundModel", "OtherSource2", nulled, nullptr},
      {"UIModel", "musics", nulled, nullptr},
      {"UIModel", "sounds", nulled, nullptr},
      {"HintModel", "HintBox", nulled, nullptr},
      {"HintModel", "hintText", nulled, nullptr},
      {"HintModel", "CashBox", nulled, nullptr},
      {"HintModel", "CashBoxText", nulled, nullptr},
      {"PlayerChange", "ThirdPersonCam", nulled, nullptr},
      {"PlayerChange", "CameraScitchBtn", nulled, nullptr},
      {"Timer", "timerText", nulled, nullptr},
      {"Timer", "DialogueTimeText", nulled, nullptr},
      // Arrays indexed by position: too short, or an indexed entry left empty.
      {"GeneralModel", "panels", first(7), "panels: needs at least 8 entries, has 7"},
      {"GeneralModel", "panels", emptied(4), "panels[4]: not set"},
      {"GeneralModel", "player", first(0), "player: needs at least 1 entry, has 0"},
      {"Timer", "Medals", first(2), "Medals: needs at least 3 entries, has 2"},
      {"Timer", "Medals", emptied(2), "Medals[2]: not set"},
      {"Timer", "DialogueMedals", emptied(0), "DialogueMedals[0]: not set"},
      {"PlayerChange", "Players", first(1), "Players: needs at least 2 entries, has 1"},
      {"PlayerChange", "UI", first(1), "UI: needs at least 2 entries, has 1"},
      {"PlayerChange", "Enemies", first(2), "Enemies: needs at least 3 entries, has 2"},
      {"PlayerChange", "Enemies", emptied(1), "Enemies[1]: not set"},
      {"PlayerChange", "EnemyCameras", first(2), "EnemyCameras: needs at least 3 entries, has 2"},
      {"PlayerChange", "DeathAnimations", first(2), "DeathAnimations: needs at least 3 entries, has 2"},
      {"ObjectiveController", "Objectives", first(9), "Objectives: needs at least 10 entries, has 9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.component) + "." + c.field);
    bool done = false;
    JsonValue changed = edited(*doc, c.component, c.field, c.edit, done);
    ASSERT_TRUE(done) << "the scene has no " << c.component;
    const auto problems = nr::test::check_scene_text(world, changed.dump(1), "hub_contract_GamePlay.json");
    const std::string line_end = std::string(" (") + c.component + ") " +
                                 (c.expected ? c.expected : std::string(c.field) + ": a required reference is not set");
    EXPECT_TRUE(nr::test::has_line_ending(problems, line_end))
        << "expected a line ending in \"" << line_end << "\", got:\n" << nr::test::joined(problems);
  }
}

}  // namespace
}  // namespace nr::game::test
