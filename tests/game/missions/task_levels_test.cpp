// Task-based levels: the chosen level's task list from its children's names, the walk from task
// to task past the characters, the minimap icons cleared, the win 2 s after the last task with
// "LevelsUnlocked", and the calls that come too late or find no level.
#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "game/core/game_controller.h"
#include "game/missions/levels_controller.h"
#include "tests/support/task_scene.h"

namespace nr::game::test {
namespace {

using namespace task_scene;
using T = LevelTask;

// Children without components: their names are all the level controller has to go by. They are
// written active inside an inactive level, so a child found hidden later was hidden by the
// controller.
std::string level_of(const std::string& name, const std::vector<std::string>& children) {
  std::vector<std::string> objects;
  for (const std::string& c : children) objects.push_back(object(c));
  return object(name, "", join(objects), false);
}

// Levels "L1".."Ln"; level `chosen` gets `children`, the others one task each.
std::string scene_with(int chosen, int levels, const std::vector<std::string>& children, int icons = 2) {
  // Level numbers start at 1. With a `chosen` outside 1 to `levels` no level receives `children`,
  // which the test of numbers without a level object relies on.
  std::vector<std::string> objects;
  for (int i = 1; i <= levels; ++i)
    objects.push_back(i == chosen ? level_of("L" + std::to_string(i), children)
                                  : level_of("L" + std::to_string(i), {"Other_ShootingLevelTask"}));
  return scene({navigator(chosen), game_root({.levels = join(objects)}), minimap(icons)});
}

// Runs the level controller on its own, without finishers: the tests make the ChangeLevelTask
// calls that a finished task would make, then read the task list, the shown objects and the stored
// unlock.
class TaskLevels : public TaskSceneTest {
 protected:
  LevelsController& lc() { return *comp<LevelsController>("Game/Levels"); }
  // The controller's live list, not a copy, so a value read after a call reflects that call.
  xLevel& list() { return lc().m_level; }
  size_t pending_calls() { return world->delayed_calls().size(); }
  int unlocked() { return prefs().get_int("LevelsUnlocked"); }
};

TEST_F(TaskLevels, TaskListsFollowTheChildrensNames) {
  // `tasks` has one entry more than `children`, the closing none. A plain character gives none as
  // well, so it takes the position in the list to tell the two apart.
  struct Case {
    const char* name;
    std::vector<std::string> children;
    std::vector<T> tasks;
    std::vector<bool> active_after_first_call;
    int shown;  // the child shown by the first call; -1: none (the win is scheduled)
  };
  // A name is searched for the kinds in their own order: "RocketLevelTask_after_ParachuteLanding"
  // counts as a landing although the rocket comes first in it. "nonesuch" contains none and is
  // hidden, while "Nonexistent" has a capital N, matches nothing and stays shown as a character.
  const Case cases[] = {
      {"task, character, task",
       {"Jump_ParachuteLanding", "Hostage", "Drive_DrivingLevelTask"},
       {T::ParachuteLanding, T::none, T::DrivingLevelTask, T::none},
       {true, true, false},
       0},
      {"every kind", {"a_ShootingLevelTask", "b_RescueLevelTask", "c_RocketLevelTask"},
       {T::ShootingLevelTask, T::RescueLevelTask, T::RocketLevelTask, T::none}, {true, false, false}, 0},
      {"the search is case-sensitive", {"Nonexistent", "parachutelanding"}, {T::none, T::none, T::none}, {true, true}, -1},
      {"a name with none is hidden and skipped", {"nonesuch", "Range_ShootingLevelTask"},
       {T::none, T::ShootingLevelTask, T::none}, {false, true}, 1},
      {"the earlier kind wins", {"RocketLevelTask_after_ParachuteLanding"}, {T::ParachuteLanding, T::none}, {true}, 0},
      {"characters first", {"Sergeant", "Farmer", "Drive_DrivingLevelTask"}, {T::none, T::none, T::DrivingLevelTask, T::none},
       {true, true, true}, 2},
      {"no children", {}, {T::none}, {}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(load(scene_with(2, 3, c.children)));
    EXPECT_EQ(list().m_LevelTasks, c.tasks);
    ASSERT_EQ(list().m_LevelTaskObjects.size(), c.tasks.size());
    EXPECT_FALSE(list().m_LevelTaskObjects.back().was_set()) << "the closing entry has no object";
    // Tasks still to come are hidden, characters are left shown, and the first task is shown even
    // when characters stand before it.
    for (size_t i = 0; i < c.active_after_first_call.size(); ++i)
      EXPECT_EQ(obj("Game/Levels/L2")->child(i)->active_self(), c.active_after_first_call[i]) << "child " << i;
    if (c.shown >= 0) {
      // List entries and children share their index, so one number serves for the object and for
      // the current task.
      EXPECT_EQ(lc().getCurrentLevelTask(), obj("Game/Levels/L2")->child(size_t(c.shown)));
      EXPECT_EQ(list().currentLevelTaskNo, c.shown);
    } else {
      EXPECT_EQ(lc().getCurrentLevelTask(), nullptr);
      EXPECT_TRUE(list().areAllLevelTasksComplete());
      // With no task in the list the first call already ends up on the closing entry and schedules
      // the win.
      EXPECT_TRUE(lc().is_invoking("LevelComplete"));
    }
    EXPECT_TRUE(active("Game/Levels/L2"));
    EXPECT_FALSE(shown("Game/Levels/L1"));
    EXPECT_FALSE(shown("Game/Levels/L3"));
    EXPECT_EQ(world->error_count(), 0u);
  }
}

TEST_F(TaskLevels, EachCallMovesOneTaskOnClearsTheIconsAndTheLastSchedulesTheWin) {
  // Opened before loading, because the first task is announced while the scene starts.
  log::LogCapture logs;
  ASSERT_NO_FATAL_FAILURE(load(scene_with(2, 3, {"Jump_ParachuteLanding", "Hostage", "Drive_DrivingLevelTask"})));
  EXPECT_EQ(lc().currentLevel, 2) << "from the navigator";
  EXPECT_TRUE(logs.contains("m_level.m_LevelTaskObjects [m_level.currentLevelTaskNo]:Jump_ParachuteLanding"));
  EXPECT_EQ(obj("Minimap")->child_count(), 2u) << "the first task's icons stay";

  call(&lc(), [&] { lc().ChangeLevelTask(); });
  // The icons are destroyed with the call but leave the holder during a step, and child_count
  // below also counts those still waiting.
  world->step();
  EXPECT_FALSE(shown("Game/Levels/L2/Jump_ParachuteLanding"));
  EXPECT_TRUE(shown("Game/Levels/L2/Hostage")) << "a character is left as it is";
  EXPECT_TRUE(active("Game/Levels/L2/Drive_DrivingLevelTask"));
  EXPECT_EQ(list().currentLevelTaskNo, 2) << "the character is skipped";
  EXPECT_EQ(obj("Minimap")->child_count(), 0u) << "the finished task's icons are gone";
  EXPECT_TRUE(logs.contains("[m_level.currentLevelTaskNo]:Drive_DrivingLevelTask (GameObject)"));

  call(&lc(), [&] { lc().ChangeLevelTask(); });
  EXPECT_FALSE(shown("Game/Levels/L2/Drive_DrivingLevelTask"));
  EXPECT_TRUE(shown("Game/Levels/L2/Hostage"));
  // The index is now 3, the closing entry behind the last child, so no object is current.
  EXPECT_TRUE(list().areAllLevelTasksComplete());
  EXPECT_EQ(lc().getCurrentLevelTask(), nullptr);
  run(1.9);
  EXPECT_EQ(unlocked(), 0) << "the win waits 2 seconds";
  // 1.9 + 0.2 = 2.1 seconds, so the two checks stand on either side of the 2-second delay. Winning
  // level 2 then stores 3.
  run(0.2);
  EXPECT_EQ(unlocked(), 3);
  EXPECT_TRUE(lc().shouldShowLevelCompleteStars);
  EXPECT_EQ(world->error_count(), 0u);
}

TEST_F(TaskLevels, TheWinUnlocksTheNextLevelOnlyBelowTheLastAndAboveTheStoredOne) {
  struct Case {
    int level, levels, stored, after;
    bool stars;
  };
  // The stars depend on whether a further level exists, not on whether the stored number rose: the
  // last two rows set them with the unlock unchanged.
  const Case cases[] = {
      {2, 3, 1, 3, true},   // the next level opens
      {3, 3, 1, 1, false},  // the last level: nothing further to open
      {1, 3, 4, 4, true},   // a level replayed never lowers the unlock
      {2, 3, 3, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " of " << c.levels << ", stored " << c.stored);
    // The level has no tasks, so its first frame schedules the win. The false holds that frame
    // back until the stored unlock has been written.
    ASSERT_NO_FATAL_FAILURE(load(scene_with(c.level, c.levels, {}), false));
    prefs().set_int("LevelsUnlocked", c.stored);
    world->step();
    run(2.1);
    EXPECT_EQ(unlocked(), c.after);
    EXPECT_EQ(lc().shouldShowLevelCompleteStars, c.stars);
  }
}

TEST_F(TaskLevels, ACallAfterTheLastTaskDoesNothingFurther) {
  ASSERT_NO_FATAL_FAILURE(load(scene_with(1, 2, {"Shoot_ShootingLevelTask", "Guard"})));
  call(&lc(), [&] { lc().ChangeLevelTask(); });
  ASSERT_TRUE(list().areAllLevelTasksComplete());
  // Counted with the win already scheduled, so any further one would raise the number.
  const size_t calls = pending_calls();
  for (int i = 0; i < 3; ++i) call(&lc(), [&] { lc().ChangeLevelTask(); });
  // Guard is a character at index 1 and is skipped, which puts the closing entry at 2. Moving
  // beyond it would index past the end of the list.
  EXPECT_EQ(list().currentLevelTaskNo, 2) << "the closing entry is never passed";
  EXPECT_EQ(pending_calls(), calls) << "no second win";
  EXPECT_TRUE(shown("Game/Levels/L1/Guard"));
  EXPECT_EQ(world->error_count(), 0u);
}

TEST_F(TaskLevels, ALevelNumberWithoutALevelObjectShowsNothingAndIndexesNothing) {
  // With three levels numbered from 1, the values 0 and 4 lie just outside on either side, and -1
  // further below.
  for (int level : {0, 4, -1}) {
    SCOPED_TRACE(level);
    log::LogCapture logs;
    ASSERT_NO_FATAL_FAILURE(load(scene_with(level, 3, {})));
    EXPECT_TRUE(list().m_LevelTasks.empty());
    EXPECT_EQ(list().currentLevelTaskNo, -1);
    EXPECT_EQ(lc().getCurrentLevelTask(), nullptr);
    for (int i = 1; i <= 3; ++i) EXPECT_FALSE(shown("Game/Levels/L" + std::to_string(i)));
    // With an empty list the call has to stop before it uses -1 as an index, and must not take the
    // empty list for a finished level.
    call(&lc(), [&] { lc().ChangeLevelTask(); });
    EXPECT_EQ(list().currentLevelTaskNo, -1);
    EXPECT_FALSE(lc().is_invoking("LevelComplete"));
    EXPECT_TRUE(logs.contains("has no level object (3 levels)"));
    EXPECT_EQ(world->error_count(), 0u);
  }
}

TEST_F(TaskLevels, WithoutAnIconHolderTheTasksStillMoveOnAndTheCheckerSaysSo) {
  const std::string json = scene({navigator(1), game_root({.levels = level_of("L1", {"A_RescueLevelTask", "B_RocketLevelTask"}),
                                                      .minimap = false})});
  ASSERT_NO_FATAL_FAILURE(load(json));
  // Finishing a task normally clears the icon holder; here there is none, and the next task has to
  // be shown all the same.
  call(&lc(), [&] { lc().ChangeLevelTask(); });
  EXPECT_TRUE(active("Game/Levels/L1/B_RocketLevelTask"));
  EXPECT_EQ(world->error_count(), 0u);
  EXPECT_TRUE(mentions(check(json), "minimapIconsParent: not set"));
  // The counterpart with a holder, which shows that the report depends on the missing one and not
  // on the level.
  EXPECT_FALSE(mentions(check(scene_with(1, 1, {"A_RescueLevelTask"})), "minimapIconsParent"));
}

TEST_F(TaskLevels, ALevelShownInSceneDataWithItsTasksIsReported) {
  // Its tasks would start (and pick their bodies) as the scene loads, before the level is chosen.
  const auto problems = check(scene({game_root({.levels = join({object("L1", "", object("A_ShootingLevelTask")),
                                                                object("L2", "", object("Hostage")),
                                                                object("L3", "", object("B_RescueLevelTask", "", "", false))})}),
                                     minimap(0)}));
  EXPECT_TRUE(mentions(problems, "level object 1 (\"L1\") and its task \"A_ShootingLevelTask\" are active"));
  EXPECT_FALSE(mentions(problems, "level object 2"));
  EXPECT_FALSE(mentions(problems, "level object 3"));
}

TEST_F(TaskLevels, WithoutANavigatorTheControllerPlaysItsOwnLevel) {
  ASSERT_NO_FATAL_FAILURE(
      load(scene({game_root({.levels = join({level_of("L1", {"A_ShootingLevelTask"}), level_of("L2", {"B_DrivingLevelTask"})})}),
                  minimap(0)})));
  // No navigator sets the number, so the controller keeps the 2 it has of its own. Two levels are
  // in the scene so that this one can be told from a fallback to the first.
  EXPECT_EQ(lc().currentLevel, 2);
  EXPECT_TRUE(active("Game/Levels/L2/B_DrivingLevelTask"));
  EXPECT_FALSE(shown("Game/Levels/L1"));
}

TEST_F(TaskLevels, TheGameControllerFindsTheLevelControllerAndCountsLevels) {
  ASSERT_NO_FATAL_FAILURE(load(scene_with(1, 3, {})));
  EXPECT_EQ(GameController::instance->m_levelController.get(), &lc());
  EXPECT_EQ(lc().totalLevels(), 3);
  // A list no level has filled: its queries must answer without indexing, and it must not count as
  // complete, or a win could follow from having no tasks loaded.
  xLevel fresh;
  EXPECT_FALSE(fresh.isACharacter());
  EXPECT_FALSE(fresh.areAllLevelTasksComplete());
  EXPECT_EQ(fresh.current_object(), nullptr);
}

}  // namespace
}  // namespace nr::game::test
