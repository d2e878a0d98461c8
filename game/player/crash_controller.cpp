// CrashController: the crash sequence of a wreck.
#include "game/player/crash_controller.h"

#include "engine/core/world.h"

namespace nr::game {

// Crash marks the object as a wreck at once, then a timed sequence frees the body, lights the
// effects and finally removes the rest.
NR_REGISTER_COMPONENT(CrashController)

void CrashController::reflect(TypeBuilder<CrashController>& t) { t.op("Crash", &CrashController::Crash); }

void CrashController::Crash() {
  crashed_ = true;
  start_sequence("Crash", Crashing());
}

Sequence CrashController::Crashing() {
  co_await wait_seconds(0.05);
  // Detaching comes before the destroy below, which would otherwise take a body parented under
  // this object with it.
  if (GameObject* wreck = body.get()) wreck->set_parent(nullptr, true);
  if (GameObject* effects = fire.get())
    for (size_t i = 0; i < effects->child_count(); ++i) effects->child(i)->set_active(true);
  co_await wait_seconds(1.0);
  if (shouldDestroyGameObject) world().destroy(object());
}

}  // namespace nr::game
