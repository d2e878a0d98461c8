// DestroyEffect: self-removal on a timer or a key.
#include "game/missions/destroy_effect.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"

namespace nr::game {

// Two independent routes end the object: the sequence started in start() waits two seconds, while
// update() polls three keys, and whichever comes first destroys it.
NR_REGISTER_COMPONENT(DestroyEffect)

namespace {

// Input answers alone when it exists; Platform is asked only without it. With neither, no key
// counts as pressed.
bool went_down(const World& w, const char* key) {
  if (const Input* input = w.service<Input>()) return input->key_down(key);
  if (const Platform* platform = w.service<Platform>()) return platform->key_down(key);
  return false;
}

}  // namespace

void DestroyEffect::reflect(TypeBuilder<DestroyEffect>&) {}

void DestroyEffect::start() { start_sequence("DestroyLater", DestroyLater()); }

Sequence DestroyEffect::DestroyLater() {
  co_await wait_seconds(2.0);
  world().destroy(object());
}

void DestroyEffect::update() {
  const World& w = world();
  if (went_down(w, "Z") || went_down(w, "X") || went_down(w, "C")) world().destroy(object());
}

}  // namespace nr::game
