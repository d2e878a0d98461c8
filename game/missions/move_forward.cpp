// MoveForward: steady motion along the object's own z axis.
#include "game/missions/move_forward.h"

#include "engine/core/game_object.h"
#include "engine/time/time.h"

namespace nr::game {

NR_REGISTER_COMPONENT(MoveForward)

void MoveForward::update() {
  const float d = time().delta_time;
  if (d == 0 || moveSpeed == 0) return;
  Transform& tr = object().transform();
  tr.translate(tr.forward() * (moveSpeed * d));
}

}  // namespace nr::game
