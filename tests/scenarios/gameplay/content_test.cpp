// What the gameplay scene holds, read from data/scenes/GamePlay.json without playing it: it
// passes the checker; ten levels, each with its own mix of destination actions and together all
// of them; openings that end before their start object groups go; countdowns with their medal
// times; the hub's panels, the garage's cars, the soldier, the enemies; and cash that buys the
// garage's cars at the pace the level design asks.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/reflect/type_info.h"
#include "engine/scene/scene_checker.h"
#include "engine/scene/scene_loader.h"
#include "game/core/general_model.h"
#include "game/core/levels.h"
#include "game/missions/destination_info.h"
#include "game/missions/level_view.h"
#include "game/missions/starting_effect.h"
#include "game/player/extra_features.h"
#include "game/player/player_change.h"
#include "gameplay_fixture.h"
#include "kits/fps/player_weapons.h"
#include "kits/vehicle/vehicle_controller.h"

namespace nr::game::test {
namespace {

// Every test gets a freshly loaded copy of the scene's object tree, held by the fixture and not
// handed to the world, so its checks see the authored values and not the results of play. SetUp
// loads the tree and finds the object that carries Levels; level() and destinations() then walk
// down from that object, while find() searches all the roots. The tests of destination actions
// rest on actions_of, which compares a destination with a default-constructed one through the
// reflected fields. The checker test differs in reading the scene file again by its path.
class Content : public GameplayScene {
 protected:
  void SetUp() override {
    GameplayScene::SetUp();
    auto r = SceneLoader(world).load_file(world.scenes().scene_file("GamePlay"));
    std::string problems;
    for (auto& p : r.problems) problems += p.to_string() + "\n";
    // A fatal failure in SetUp makes GoogleTest skip the test body, which is why the tests use
    // levels without checking it again.
    ASSERT_TRUE(r.ok()) << problems;
    roots = std::move(r.roots);
    for (auto& root : roots)
      if (auto* l = root->get_component_in_children<Levels>(true)) levels = &l->object();
    ASSERT_NE(levels, nullptr);
  }

  // Returns the first match in root order, or null; the pointer stays owned by roots.
  template <class T>
  T* find() const {
    for (auto& root : roots)
      if (T* t = root->get_component_in_children<T>(true)) return t;
    return nullptr;
  }
  // Dereferences the component unchecked, so n must name a child that carries a LevelView. The
  // ten-levels test asserts this for each level before it asks for its destinations.
  LevelView& level(int n) const { return *levels->child(size_t(n))->get_component<LevelView>(); }
  // Keeps one entry per child, null where a child has no DestinationInfo, so the ten-levels test
  // can report such a child instead of missing it.
  std::vector<DestinationInfo*> destinations(int n) const {
    std::vector<DestinationInfo*> out;
    GameObject& d = *level(n).Destinations;
    for (size_t i = 0; i < d.child_count(); ++i) out.push_back(d.child(i)->get_component<DestinationInfo>());
    return out;
  }
  // The DestinationInfo fields a destination sets away from their defaults.
  static std::set<std::string> actions_of(const DestinationInfo& info) {
    // Built once and shared by all calls; it must stay unmodified, since it supplies the defaults.
    static const DestinationInfo fresh;
    const TypeInfo& t = DestinationInfo::static_type();
    const JsonValue mine = save_fields(t.fields, static_cast<const Component*>(&info));
    const JsonValue none = save_fields(t.fields, static_cast<const Component*>(&fresh));
    // A field written in the scene with its default value counts as unset. ObjText is left out
    // because every destination is expected to have one, so it would tell no mixes apart; a
    // destination that sets nothing else gives an empty set.
    std::set<std::string> out;
    for (const FieldInfo& f : t.fields)
      if (!(*mine.find(f.name) == *none.find(f.name)) && f.name != "ObjText") out.insert(f.name);
    return out;
  }

  // Owns the loaded objects that levels and the helpers' results point into. As a member of the
  // derived fixture it is destroyed before anything the base fixture holds.
  std::vector<std::unique_ptr<GameObject>> roots;
  GameObject* levels = nullptr;
};

TEST_F(Content, TheScenePassesTheChecker) {
  std::vector<std::string> problems = SceneChecker(world).check_scene_file(world.scenes().scene_file("GamePlay"));
  std::string all;
  for (auto& p : problems) all += p + "\n";
  EXPECT_TRUE(problems.empty()) << all;
  EXPECT_GE(world.scenes().build_index_of("GamePlay"), 0) << "GamePlay is in the build list";
}

TEST_F(Content, TenLevelsEachWithItsOwnMixOfDestinationActions) {
  ASSERT_EQ(levels->child_count(), 10u);
  std::vector<std::set<std::string>> mixes;
  for (int n = 0; n < 10; ++n) {
    ASSERT_NE(levels->child(size_t(n))->get_component<LevelView>(), nullptr) << "level " << n;
    EXPECT_FALSE(levels->child(size_t(n))->active_self()) << "level objects start hidden";
    // The union over the level's destinations, by field name only: two levels that set the same
    // fields to different values still have equal mixes.
    std::set<std::string> mix;
    for (DestinationInfo* d : destinations(n)) {
      ASSERT_NE(d, nullptr);
      EXPECT_FALSE(d->object().active_self()) << "destinations start hidden";
      EXPECT_FALSE(d->ObjText.empty()) << "level " << n << " " << d->object().name() << " shows an objective line";
      for (const std::string& a : actions_of(*d)) mix.insert(a);
    }
    EXPECT_GE(destinations(n).size(), 3u) << "level " << n;
    // Compares with the earlier levels only, so each pair is checked once; adding the mix first
    // would make it match itself.
    for (size_t m = 0; m < mixes.size(); ++m) EXPECT_NE(mix, mixes[m]) << "levels " << m << " and " << n;
    mixes.push_back(mix);
  }
}

TEST_F(Content, TogetherTheLevelsUseEveryFieldOfDestinationInfo) {
  std::set<std::string> used;
  for (int n = 0; n < 10; ++n)
    for (DestinationInfo* d : destinations(n))
      for (const std::string& a : actions_of(*d)) used.insert(a);
  // ObjText must be skipped here too: actions_of never returns it, so its lookup would fail
  // whatever the scene holds.
  for (const FieldInfo& f : DestinationInfo::static_type().fields) {
    // The game's own record that the start application ran; levels only ever leave it false.
    if (f.name == "isCompletedSkip" || f.name == "ObjText") continue;
    EXPECT_TRUE(used.count(f.name)) << f.name << " is used by no destination";
  }
}

TEST_F(Content, EachOpeningEndsBeforeItsStartObjectGroupIsHidden) {
  for (int n = 0; n < 10; ++n) {
    LevelView& lv = level(n);
    ASSERT_TRUE(lv.StartingEffects) << "level " << n;
    auto* opening = lv.StartingEffects->get_component<StartingEffect>();
    ASSERT_NE(opening, nullptr) << "level " << n;
    EXPECT_TRUE(opening->isStartingEffect);
    ASSERT_TRUE(lv.isStartDelay) << "level " << n << ": \"Ok\" must show the opening";
    // The opening lasts as long as its steps together: steps of 2, 3 and 1.5 s make 6.5 s, which
    // needs a hide time above 7 s.
    float length = 0;
    for (float t : opening->timeToActive) length += t;
    auto in = [&](const std::vector<Ref<GameObject>>& group) {
      return std::any_of(group.begin(), group.end(), [&](const Ref<GameObject>& o) { return o == lv.StartingEffects; });
    };
    // The first group goes when the second comes (at the change time, cut to half of the delay
    // when not shorter) or with the delay; the second with the delay.
    float hidden = lv.StartDelayTime;
    // With a delay of 10 and a change time of 4 the first group goes at 4; with a delay of 6 and a
    // change time of 8 it goes at 3. Equal times also take the half. An opening in the second
    // group, or in the first with no second to follow, keeps the full delay.
    if (in(lv.StartingEffectObjects) && !lv.StartingEffectObjects2.empty())
      hidden =
          lv.StartDelayTime <= lv.ChangeBetweenObjectsTime ? lv.StartDelayTime * 0.5f : lv.ChangeBetweenObjectsTime;
    else
      EXPECT_TRUE(in(lv.StartingEffectObjects) || in(lv.StartingEffectObjects2)) << "level " << n;
    EXPECT_LT(length + 0.5f, hidden) << "level " << n << ": the opening takes " << length << " s";
  }
}

TEST_F(Content, CountdownsHaveTheirMedalTimes) {
  for (int n = 0; n < 10; ++n) {
    LevelView& lv = level(n);
    EXPECT_GT(lv.TotalTime, lv.OneStarDeductionTime) << "level " << n;
    EXPECT_GT(lv.OneStarDeductionTime, lv.TwoStarDeductionTime) << "level " << n;
    EXPECT_GT(lv.TwoStarDeductionTime, 0) << "level " << n;
    // For a TotalTime of 100, the one-star mark may lie between about 43 and 47, and the two-star
    // mark between about 18 and 22.
    EXPECT_NEAR(lv.OneStarDeductionTime / lv.TotalTime, 0.45f, 0.02f) << "level " << n;
    EXPECT_NEAR(lv.TwoStarDeductionTime / lv.TotalTime, 0.2f, 0.02f) << "level " << n;
  }
}

TEST_F(Content, TheHubTheGaragesCarsTheSoldierAndTheEnemies) {
  GeneralModel* g = find<GeneralModel>();
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->panels.size(), 8u);
  ASSERT_EQ(g->player.size(), 5u) << "the garage's five cars";
  for (size_t i = 0; i < g->player.size(); ++i) {
    GameObject& car = *g->player[i];
    EXPECT_FALSE(car.active_self()) << "the opening brings the chosen car; the others stay away";
    EXPECT_TRUE(car.compare_tag("Player"));
    EXPECT_NE(car.get_component<VehicleController>(), nullptr);
    auto* views = car.get_component<ExtraFeatures>();
    ASSERT_NE(views, nullptr);
    EXPECT_GE(views->CameraAngle->child_count(), 1u);
  }
  PlayerChange* change = find<PlayerChange>();
  ASSERT_NE(change, nullptr);
  // The order matters: index i ties together the tag, the enemy, its camera and its death
  // animation.
  const char* tags[3] = {"Flesh", "dog", "clown"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(change->Enemies[size_t(i)]->compare_tag(tags[i]));
    EXPECT_TRUE(change->EnemyCameras[size_t(i)]);
    EXPECT_TRUE(change->DeathAnimations[size_t(i)]);
  }
  // Both components hold references to the same three enemies, so replacing one in the scene means
  // changing it in both places.
  EXPECT_EQ(g->Enemy, change->Enemies[0]);
  EXPECT_EQ(g->EnemyDog, change->Enemies[1]);
  EXPECT_EQ(g->EnemyClown, change->Enemies[2]);
  // The last level's soldier takes slot 3.
  auto* weapons = change->Players[1]->get_component_in_children<PlayerWeapons>(true);
  ASSERT_NE(weapons, nullptr);
  EXPECT_GT(weapons->weaponOrder.size(), size_t(DestinationInfo::kLastLevelWeaponSlot));
  EXPECT_TRUE(g->btnFire);
  bool nine_switches = false;
  for (DestinationInfo* d : destinations(9)) nine_switches = nine_switches || d->isPlayerChange;
  EXPECT_TRUE(nine_switches) << "level 9 is fought on foot";
}

TEST_F(Content, LevelCashBuysTheSecondCarAfterAboutThreeLevelsAndTheLastNearTheEnd) {
  // The garage's prices of the level design: car 1 after about three levels, car 4 near the end.
  const float price1 = 1500, price4 = 10000;
  std::vector<float> total;
  // Running sum of everything earned, with no purchase taken off: total[n] is the cash after
  // levels 0 to n.
  float sum = 0;
  for (int n = 0; n < 10; ++n) {
    float cash = level(n).EarnedCash;
    EXPECT_GE(cash, 200) << "level " << n;
    EXPECT_LE(cash, 1000) << "level " << n;
    // Destination cash is added after the range checks, so the 200 to 1000 limits apply to
    // EarnedCash alone.
    for (DestinationInfo* d : destinations(n)) cash += d->Cash;
    sum += cash;
    total.push_back(sum);
  }
  // The indices are one less than the levels played: below 1500 after two levels and at least 1500
  // after four, so the price is reached in the third or fourth level.
  EXPECT_LT(total[1], price1);
  EXPECT_GE(total[3], price1) << "car 1 after about three levels";
  // Likewise 10000 is reached in the ninth or tenth level.
  EXPECT_LT(total[7], price4);
  EXPECT_GE(total[9], price4) << "car 4 near the end";
}

}  // namespace
}  // namespace nr::game::test
