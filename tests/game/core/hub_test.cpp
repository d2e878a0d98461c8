// The scene hub: the `game` accessor's look-up, GameController's singleton rule and its
// LevelsController look-up, and the composed preference keys.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/scene/scene_checker.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"
#include "game/core/controller.h"
#include "game/core/game.h"
#include "game/core/game_controller.h"
#include "game/core/general_model.h"
#include "game/core/model.h"
#include "game/core/pref_keys.h"
#include "game/core/view.h"
#include "game/missions/levels_controller.h"
#include "tests/support/checked_text.h"

namespace nr::game {
namespace {

// A minimal hub: Game with its three parts and one record, enough for the accessor.
constexpr const char* kHubScene = R"({"objects": [
  {"name": "Hub", "components": [
    {"type": "Game", "fields": {"model": "Hub/Model", "view": "Hub/View", "controller": "Hub/Controller"}}],
   "children": [
     {"name": "Model", "components": [{"type": "Model", "fields": {"general": "Hub/Model"}}, {"type": "GeneralModel"}]},
     {"name": "View", "components": [{"type": "View"}]},
     {"name": "Controller", "components": [{"type": "Controller"}]}]},
  {"name": "Asker", "components": [{"type": "Levels"}]}
]})";

// Builds the scene from text and hands its objects over to the world, which owns them from then
// on. It returns void because ASSERT_TRUE needs that; a failure here leaves this helper but not
// the test that called it.
void load(World& world, const char* text) {
  auto r = SceneLoader(world).load_text(text, "hub.json");
  ASSERT_TRUE(r.ok()) << (r.problems.empty() ? "" : r.problems[0].to_string());
  world.adopt(std::move(r.roots));
}

TEST(Hub, GameAccessorFindsTheScenesActiveGameAndReachesItsRecords) {
  World world;
  load(world, kHubScene);
  // The component on Asker is a Levels, fetched through its base GameElements, since the look-up
  // of the hub is what that base gives to its components.
  auto* asker = world.find("Asker")->get_component<GameElements>();
  ASSERT_TRUE(asker);
  Game& g = asker->game();
  EXPECT_EQ(&g, world.find("Hub")->get_component<Game>());
  EXPECT_EQ(g.model->general.get(), world.find("Hub/Model")->get_component<GeneralModel>());
}

TEST(Hub, WithoutAnActiveGameTheAccessorYieldsNoHubAndTheCallFailsAtFirstUse) {
  World world;
  load(world, kHubScene);
  auto* asker = world.find("Asker")->get_component<GameElements>();
  // An inactive hub counts as none. find_game answers with null, for callers that can do without,
  // while game throws at once and so hands out no reference to nothing.
  world.find("Hub")->set_active(false);
  EXPECT_EQ(asker->find_game(), nullptr);
  EXPECT_THROW(asker->game(), SceneError);
  // The second argument lets the search reach inactive objects, which is needed here because the
  // hub has just been switched off.
  world.find_path("Hub", true)->set_active(true);
  EXPECT_NE(asker->find_game(), nullptr) << "the hub is found again";
}

TEST(Hub, CheckerReportsTheRequiredReferencesAndPanelCountOfTheRecords) {
  World world;
  // The same text loads without a problem in the tests above, although its GeneralModel has no
  // fields filled in. Missing references and short lists are thus the checker's to find, not the
  // loader's.
  const auto problems = nr::test::check_scene_text(world, kHubScene, "hub.json");
  EXPECT_TRUE(nr::test::has_line_ending(problems, "(GeneralModel) panels: needs at least 8 entries, has 0"))
      << nr::test::joined(problems);
  EXPECT_TRUE(nr::test::has_line_ending(problems, "(GeneralModel) Enemy: a required reference is not set"))
      << nr::test::joined(problems);
}

TEST(GameControllerSingleton, TheNewestTakesOverAndDestroysTheOldOnesObject) {
  World world;
  GameObject& first = world.create_object("First");
  auto& a = first.add_component<GameController>();
  EXPECT_EQ(GameController::instance.get(), &a);
  GameObject& second = world.create_object("Second");
  auto& b = second.add_component<GameController>();
  EXPECT_EQ(GameController::instance.get(), &b);
  // A Ref turns false once its object is destroyed, where a plain reference would dangle. The
  // instance changes as soon as the second component is added, but the old object goes only with
  // the next step.
  Ref<GameObject> old(first);
  world.step();
  EXPECT_FALSE(old) << "the first one's object is destroyed";
  EXPECT_TRUE(world.find("Second"));
}

TEST(GameControllerSingleton, UsePreviousObjectKeepsTheOldInstanceAndNotDestroyOnLoadSurvives) {
  World world;
  auto& a = world.create_object("A").add_component<GameController>();
  GameObject& bo = world.create_object("B");
  // Switched off before the component is added, so it does not take over by itself as in the test
  // above, and the explicit MakeSingleton call decides.
  bo.set_active(false);
  auto& b = bo.add_component<GameController>();
  b.MakeSingleton(true, false);
  EXPECT_EQ(GameController::instance.get(), &a);
  Ref<GameObject> bref(bo);
  world.step();
  EXPECT_FALSE(bref);
  // Called on the holder itself, the same call must not destroy it as it did B. Its effect shows
  // in the scene load below, which A outlives.
  a.MakeSingleton(true, false);  // already the instance: only marked to survive
  world.scenes().load_now("Demo");
  EXPECT_EQ(GameController::instance.get(), &a) << "survives the scene load";
}

TEST(GameControllerSingleton, FindsItsLevelsControllerOnAnInactiveDescendant) {
  World world;
  load(world, R"({"objects": [{"name": "GC", "components": [{"type": "GameController"}],
    "children": [{"name": "Off", "active": false, "children": [{"name": "Levels", "components": [{"type": "LevelsController"}]}]}]}]})");
  auto* gc = world.find("GC")->get_component<GameController>();
  // The controller sits two levels down under a parent that is switched off, so a search limited
  // to active objects or direct children would leave this unset.
  ASSERT_TRUE(gc->m_levelController);
  EXPECT_EQ(gc->m_levelController->object().name(), "Levels");
}

TEST(PreferenceKeys, ComposedKeysArePlainDecimal) {
  // The number is appended without padding, and 0 is written out too, so level 0 has a record of
  // its own. A change in this form would cut players off from the records they have stored.
  EXPECT_EQ(keys::Star(3), "Star3");
  EXPECT_EQ(keys::Time(10), "Time10");
  EXPECT_EQ(keys::Car(4), "Car4");
  EXPECT_EQ(keys::Star(0), "Star0");
}

}  // namespace
}  // namespace nr::game
