// The state hash of a world: one number that changes when anything a player could notice
// changes. It covers the scene, the clock, the random generator's place, and every object of
// every root (inactive ones too): name, active flag, local position, rotation and scale, and
// each component's enabled flag and designer fields as their data reads them (references by
// path). Two runs of the same build fed the same inputs give the same hashes, second by second;
// a replay compares them to find the first second where a run went another way.
#pragma once

#include <cstdint>
#include <string_view>

namespace nr {

class World;

uint64_t state_hash(World& world);

// FNV-1a, 64 bits: stable across builds and machines, so stored hashes stay comparable.
class StateHasher {
 public:
  void add(std::string_view bytes);
  void add(uint64_t v);
  void add(double v);
  uint64_t value() const { return h_; }

 private:
  void add_raw(uint64_t v);
  uint64_t h_ = 14695981039346656037ull;
};

}  // namespace nr
