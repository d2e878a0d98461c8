// PlayRotation: the three spinning rings.
#include "game/missions/play_rotation.h"

#include "engine/core/game_object.h"
#include "engine/time/time.h"

namespace nr::game {

// Turns each assigned ring by its speed times the frame's length, so the rate does not depend on
// frame rate: over 0.02 s outer turns 1°, middle −1.8°.
NR_REGISTER_COMPONENT(PlayRotation)

void PlayRotation::update() {
  const float d = time().delta_time;
  if (d == 0) return;
  if (GameObject* o = outer.get()) o->transform().rotate({0, 0, kOuterSpeed * d});
  if (GameObject* o = middle.get()) o->transform().rotate({0, 0, kMiddleSpeed * d});
  if (GameObject* o = inner.get()) o->transform().rotate({0, 0, kInnerSpeed * d});
}

}  // namespace nr::game
