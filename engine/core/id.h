// Generation-checked identities of scene objects and components. A slot's generation moves on
// when its owner is destroyed, so every id taken earlier reads as dead from then on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace nr {

struct Id {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 is never handed out: a default Id is null
  constexpr bool is_null() const { return generation == 0; }
  constexpr bool operator==(const Id&) const = default;
};

// The process-wide slot table. The game is single-threaded; ids are valid across scenes.
class Liveness {
 public:
  static Id allocate();
  static void release(Id id);
  static bool alive(Id id) {
    auto& g = generations();
    return id.generation != 0 && id.index < g.size() && g[id.index] == id.generation;
  }
  static size_t live_count();

 private:
  static std::vector<uint32_t>& generations();
};

}  // namespace nr
