// TargetCounter: counting the targets down.
#include "game/missions/target_counter.h"

#include <string>

#include "engine/core/game_object.h"
#include "game/combat/explosive_object.h"
#include "kits/fps/breakable_object.h"
#include "kits/fps/character_damage.h"
#include "kits/fps/falling_target.h"
#include "kits/fps/mine.h"

namespace nr::game {

// While its task is current, each update looks at the targets not yet down, latches those that
// have fallen and calls the inherited finish once the latched count reaches needed(). The latches
// live in down_, index for index with targets, so a target that recovers still counts.
NR_REGISTER_COMPONENT(TargetCounter)

void TargetCounter::check_data(std::vector<std::string>& problems) const {
  TaskFinisher::check_data(problems);
  if (targets.empty()) problems.push_back("targets: none (the task could never end)");
  for (size_t i = 0; i < targets.size(); ++i)
    if (!targets[i].was_set()) problems.push_back("targets[" + std::to_string(i) + "]: not set");
  if (required < 0 || size_t(required) > targets.size())
    problems.push_back("required: " + std::to_string(required) + " of " + std::to_string(targets.size()) + " targets");
}

// Caps the demand at what can be met: with 5 entries of which 1 is unset, n is 4, so required 0
// gives 4, 2 gives 2 and 5 gives 4.
int TargetCounter::needed() const {
  int n = 0;  // an entry left unset is no target (the checker reports it)
  for (const Ref<GameObject>& t : targets) n += t.was_set() ? 1 : 0;
  return required <= 0 || required > n ? n : required;
}

int TargetCounter::down() const {
  int n = 0;
  for (bool d : down_) n += d ? 1 : 0;
  return n;
}

bool TargetCounter::is_down(const Ref<GameObject>& target) {
  // Must come before the null test below, which reads a set reference that no longer resolves as a
  // destroyed target.
  if (!target.was_set()) return false;
  const GameObject* t = target.get();
  if (!t || t->destroy_pending() || !t->active_in_hierarchy()) return true;
  if (const auto* f = t->get_component<FallingTarget>(); f && f->fallen()) return true;
  if (const auto* c = t->get_component<CharacterDamage>(); c && c->dead()) return true;
  if (const auto* b = t->get_component<BreakableObject>(); b && b->broken()) return true;
  if (const auto* m = t->get_component<Mine>(); m && m->detonated()) return true;
  // A blown-up prop lingers, unseen, until its blast sound ends: it is down from the blast.
  if (const auto* e = t->get_component<ExplosiveObject>(); e && e->detonated) return true;
  return false;
}

// Destroyed targets give no spot, so the result can be shorter than targets and its indices need
// not match.
std::vector<Vec3> TargetCounter::goal_spots() const {
  std::vector<Vec3> spots;
  for (const Ref<GameObject>& t : targets)
    if (const GameObject* o = t.get()) spots.push_back(o->transform().position());
  return spots;
}

void TargetCounter::update() {
  if (!task_is_current()) return;
  // Resizing keeps the latches already set and starts added entries as not down.
  down_.resize(targets.size(), false);
  for (size_t i = 0; i < targets.size(); ++i)
    if (!down_[i] && is_down(targets[i])) down_[i] = true;
  // Without the first test, a list with no set target would finish at once, as 0 down meets 0
  // needed.
  if (needed() > 0 && down() >= needed()) finish("the targets are down");
}

}  // namespace nr::game
