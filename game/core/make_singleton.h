// The one-instance rule of the hub components reached through a process-wide `instance`.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/world.h"

namespace nr::game {

// Makes `self` the one `instance` of its kind. When another is already there, either the earlier
// one stays (`keep_previous`) and `self`'s object is destroyed, or `self` takes over and the
// earlier one's object is destroyed. Unless `destroy_on_load`, `self`'s object is kept across
// scene loads.
template <class T>
void make_singleton(Ref<T>& instance, T& self, bool keep_previous, bool destroy_on_load) {
  T* current = instance.get();
  if (!current) {
    instance = &self;
  } else if (current != &self) {
    if (keep_previous) {
      self.world().destroy(self.object());
    } else {
      self.world().destroy(current->object());
      instance = &self;
    }
  }
  if (!destroy_on_load) self.world().dont_destroy_on_load(self.object());
}

}  // namespace nr::game
