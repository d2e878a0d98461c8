// ActivateMidScene: mid-level camera shots, one after another.
#include "game/missions/activate_mid_scene.h"

#include "engine/core/world.h"
#include "game/core/game.h"
#include "game/core/hint_model.h"
#include "game/core/model.h"
#include "game/missions/starting_effect_small.h"

namespace nr::game {

// Plays the shots as a chain of sequences: each run of StartEffect hides the previous shot, shows
// the one at currentEffect, waits out its time, then advances the index and starts the next run.
// currentEffect carries the position from run to run, and a skip advances it the same way after
// stopping the wait. Past the last shot the object switches itself off.
NR_REGISTER_COMPONENT(ActivateMidScene)

void ActivateMidScene::reflect(TypeBuilder<ActivateMidScene>& t) {
  t.op("StoppingEffect", &ActivateMidScene::StoppingEffect);
  t.op("ForceStoped", &ActivateMidScene::ForceStoped);
}

void ActivateMidScene::check_data(std::vector<std::string>& problems) const {
  // Only a shortage is reported, as times beyond the last shot are not read.
  if (timeToActive.size() < Effects.size())
    problems.push_back("timeToActive: needs " + std::to_string(Effects.size()) + " entries (one per shot of Effects), has " +
                       std::to_string(timeToActive.size()));
  for (size_t i = 0; i < Effects.size(); ++i)
    if (const GameObject* shot = Effects[i].get(); shot && !shot->get_component<StartingEffectSmall>())
      problems.push_back("Effects[" + std::to_string(i) + "]: " + shot->path() + " has no StartingEffectSmall");
}

void ActivateMidScene::on_enable() {
  currentEffect = 0;
  start_sequence("StartEffect", StartEffect());
}

Sequence ActivateMidScene::StartEffect() {
  // With three shots, the run that finds currentEffect at 3 hides shot 2 and ends the chain.
  if (currentEffect < 0 || size_t(currentEffect) >= Effects.size()) {
    // The last shot goes (an empty list has none to hide).
    if (currentEffect > 0 && size_t(currentEffect - 1) < Effects.size())
      if (GameObject* last = Effects[size_t(currentEffect - 1)].get()) last->set_active(false);
    object().set_active(false);
    co_return;
  }
  if (currentEffect > 0)
    if (GameObject* previous = at(Effects, currentEffect - 1).get()) previous->set_active(false);
  if (GameObject* shot = at(Effects, currentEffect).get()) shot->set_active(true);
  co_await wait_seconds(at(timeToActive, currentEffect));
  currentEffect += 1;
  start_sequence("StartEffect", StartEffect());
  co_await wait_seconds(0.1);
}

void ActivateMidScene::StoppingEffect() {
  // A skip that arrives while the object is off must not move the index or start a run.
  if (!object().active_in_hierarchy()) return;
  stop_sequence("StartEffect");
  currentEffect += 1;
  start_sequence("StartEffect", StartEffect());
}

void ActivateMidScene::ForceStoped() { stop_sequence("StartEffect"); }

void ActivateMidScene::on_disable() {
  ForceStoped();
  world().guarded(this, "HintBox", [this] { game().model->hints->HintBox->set_active(false); });
  // Set on a natural end too. By then currentEffect equals Effects.size(), so the check below
  // finds no shot to mark; a cut during shot 1 of 3 marks Effects[1].
  forceStopped = true;
  // The shot in progress must not switch cameras after the cut.
  if (currentEffect >= 0 && size_t(currentEffect) < Effects.size())
    if (GameObject* shot = Effects[size_t(currentEffect)].get())
      if (auto* small = shot->get_component<StartingEffectSmall>()) small->isForceStopped = true;
}

}  // namespace nr::game
