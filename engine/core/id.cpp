// The liveness table behind checked handles: slots with generations.
#include "engine/core/id.h"

namespace nr {

namespace {
// Hands out ids from a slot table: allocate reuses the last freed slot before adding one, and
// release moves its generation on so older ids stop matching.
std::vector<uint32_t>& free_slots() {
  static std::vector<uint32_t> f;
  return f;
}
size_t& live() {
  static size_t n = 0;
  return n;
}
}  // namespace

std::vector<uint32_t>& Liveness::generations() {
  static std::vector<uint32_t> g;
  return g;
}

Id Liveness::allocate() {
  auto& g = generations();
  auto& f = free_slots();
  ++live();
  if (!f.empty()) {
    uint32_t i = f.back();
    f.pop_back();
    return {i, g[i]};
  }
  g.push_back(1);
  return {uint32_t(g.size() - 1), 1};
}

void Liveness::release(Id id) {
  // A repeated release is ignored; listing a slot as free twice would give two owners the same id.
  if (!alive(id)) return;
  auto& g = generations();
  uint32_t next = g[id.index] + 1;
  // Wrapping around gives 0, the null generation, so 1 is used instead.
  g[id.index] = next == 0 ? 1 : next;
  free_slots().push_back(id.index);
  --live();
}

size_t Liveness::live_count() { return live(); }

}  // namespace nr
