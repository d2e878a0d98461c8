// The spent case: flies, lies, and goes back to its pool.
#include "kits/fps/shell_ejection.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/time/time.h"
#include "kits/fps/object_pool.h"

namespace nr {

NR_REGISTER_COMPONENT(ShellEjection)

void ShellEjection::reflect(TypeBuilder<ShellEjection>& t) { t.op("InitializeShell", &ShellEjection::InitializeShell); }

void ShellEjection::InitializeShell() {
  until_ = time().time + std::max(0.0f, lifetime);
  // A case leaves with the soldier's own speed, so it does not hang in the air as he runs.
  if (Rigidbody* me = RigidbodyComponent.get())
    if (Rigidbody* player = PlayerRigidbodyComponent.get()) me->set_velocity(me->velocity() + player->velocity());
}

void ShellEjection::update() {
  if (until_ < 0 || time().time < until_) return;
  until_ = -1;
  if (auto* pool = world().find_object_of_type<ObjectPool>()) pool->RecyclePooledObj(RBPoolIndex, &object());
  else object().set_active(false);
}

}  // namespace nr
