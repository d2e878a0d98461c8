// LevelView: publishing the level as the current one, its enemies' start, and the two timed
// groups of start objects after the briefing.
#include "game/missions/level_view.h"

#include <fmt/format.h>

#include "engine/core/world.h"
#include "game/core/game.h"
#include "game/core/general_model.h"
#include "game/core/level_model.h"
#include "game/core/model.h"
#include "game/missions/destination_info.h"
#include "kits/fps/ai.h"

namespace nr::game {

// Publishes a level when its object is enabled and later runs its timed start objects. on_enable()
// stores this view in LevelModel, which is how the doors and the level controller reach it, then
// prepares the enemies. ActivateStartingEffect() shows the first group and leaves the swap and the
// hiding to delayed calls made by name, so those names must stay registered in reflect().
NR_REGISTER_COMPONENT(LevelView)

void LevelView::reflect(TypeBuilder<LevelView>& t) {
  using L = LevelView;
  t.op("ActivateStartingEffect", &L::ActivateStartingEffect);
  t.op("ActivateFirstGameObjects", &L::ActivateFirstGameObjects);
  t.op("ActivateSecondGameObjects", &L::ActivateSecondGameObjects);
  t.op("DeActivateFirstGameObjects", &L::DeActivateFirstGameObjects);
  t.op("DeActivateSecondGameObjects", &L::DeActivateSecondGameObjects);
}

namespace {

// Empty references are skipped, so a list may contain unset slots.
void set_all_active(const std::vector<Ref<GameObject>>& objects, bool active) {
  for (const auto& o : objects)
    if (GameObject* g = o.get()) g->set_active(active);
}

}  // namespace

void LevelView::on_enable() {
  // Recounted on each enable, overwriting any scene value. LevelController compares
  // currentDestination with it: with three children and a start at 0, the third completion raises
  // the index to 3 and wins the level.
  totalDestination = int(Destinations->child_count());
  LevelModel& level = *game().model->level;
  level.CurrentLevelInfo = this;
  level.isLevelStartDelay = isStartDelay;
  level.StartDelayTime = StartDelayTime;
  set_all_active(LevelStartActivation, true);
  level.EndTime = levelEndTime;

  // Each enemy is prepared on its own, so that a broken one does not keep the others at the
  // previous level's spots.
  GeneralModel& general = *game().model->general;
  PrepareEnemy("Enemy", general.Enemy.get(), isForcePosition, WaypointPath.get(), EnemyPosition.get());
  PrepareEnemy("EnemyDog", general.EnemyDog.get(), isForcePositionDog, WaypointPathDog.get(), EnemyDogPosition.get());
  PrepareEnemy("EnemyClown", general.EnemyClown.get(), isForcePositionClown, WaypointPathClown.get(),
               EnemyClownPosition.get());
}

void LevelView::PrepareEnemy(const char* step, GameObject* enemy, bool force, GameObject* route,
                             GameObject* placement) {
  // A level the enemy never roams may leave it and its placement out.
  if (!enemy) return;
  world().guarded(this, step, [&] {
    // Hidden before the move, so a forced enemy is not seen jumping to its placement. This
    // function does not show it again.
    if (force) enemy->set_active(false);
    // The route is handed over even when null, whereas a null placement leaves the enemy where it
    // stands.
    if (AI* ai = enemy->get_component_in_children<AI>(true)) ai->set_patrol_route(route);
    if (placement)
      enemy->transform().set_position_and_rotation(placement->transform().position(),
                                                   placement->transform().rotation());
  });
}

void LevelView::ActivateStartingEffect() {
  if (!isStartDelay) return;
  ActivateFirstGameObjects();
  // Both groups are hidden at the same moment. With StartDelayTime 6 and ChangeBetweenObjectsTime
  // 4, the first group shows from 0 to 4 seconds and the second from 4 to 6.
  invoke("DeActivateFirstGameObjects", StartDelayTime);
  invoke("DeActivateSecondGameObjects", StartDelayTime);
}

void LevelView::ActivateFirstGameObjects() {
  set_all_active(StartingEffectObjects, true);
  // The swap has to fall before the final hiding, or the second group would come on too late to be
  // hidden by it. With a delay of 6 and a change time of 8, the change time becomes 3; equal times
  // are halved too. The field itself is overwritten.
  if (StartDelayTime <= ChangeBetweenObjectsTime) ChangeBetweenObjectsTime = StartDelayTime * 0.5f;
  // Without a second group there is no swap, and the first stays up until StartDelayTime.
  if (!StartingEffectObjects2.empty()) invoke("ActivateSecondGameObjects", ChangeBetweenObjectsTime);
}

void LevelView::ActivateSecondGameObjects() {
  DeActivateFirstGameObjects();
  set_all_active(StartingEffectObjects2, true);
}

void LevelView::DeActivateFirstGameObjects() { set_all_active(StartingEffectObjects, false); }

void LevelView::DeActivateSecondGameObjects() { set_all_active(StartingEffectObjects2, false); }

DestinationInfo& LevelView::current_destination_info() const {
  // A negative index is caught before the cast, because size_t(-1) would turn into a huge index.
  GameObject* dest = currentDestination >= 0 ? Destinations->child(size_t(currentDestination)) : nullptr;
  if (!dest)
    throw_scene_error("currentDestination " + std::to_string(currentDestination) + " names no destination of " +
                      object().path());
  auto* info = dest->get_component<DestinationInfo>();
  if (!info) throw_scene_error("destination " + dest->path() + " has no DestinationInfo");
  return *info;
}

void LevelView::check_data(std::vector<std::string>& problems) const {
  GameObject* dest = Destinations.get();
  if (!dest) return;  // a required reference: the loader reports it
  if (dest->child_count() == 0) problems.push_back("Destinations: the level has no destination");
  for (size_t i = 0; i < dest->child_count(); ++i)
    if (!dest->child(i)->get_component<DestinationInfo>())
      problems.push_back("Destinations: destination " + std::to_string(i) + " (\"" + dest->child(i)->name() +
                         "\") has no DestinationInfo");
  // The chain starts at currentDestination: an index past the chain fails the level's start.
  if (currentDestination < 0 || size_t(currentDestination) >= dest->child_count())
    problems.push_back("currentDestination: " + std::to_string(currentDestination) + " names no destination (the level has " +
                       std::to_string(dest->child_count()) + ")");
  // The countdown and its medal times count down from these.
  const std::pair<const char*, float> times[] = {
      {"TotalTime", TotalTime}, {"OneStarDeductionTime", OneStarDeductionTime}, {"TwoStarDeductionTime", TwoStarDeductionTime}};
  // Written as a negated comparison so that NaN is reported as well; zero passes.
  for (const auto& [name, t] : times)
    if (!(t >= 0)) problems.push_back(fmt::format("{}: a countdown time cannot be negative ({})", name, t));
}

}  // namespace nr::game
