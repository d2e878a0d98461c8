// The one seedable random generator of a world. Ranges follow the common engine: a float range
// includes both ends; a whole-number range [a, b) excludes b and yields a when a == b (and when
// b < a it yields a value in (b, a], as that engine does).
#pragma once

#include <cstdint>

namespace nr {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { reseed(seed); }
  void reseed(uint64_t seed);
  uint64_t seed() const { return seed_; }
  // Where the sequence stands (a replay's state hash reads it).
  uint64_t position() const { return state_; }

  uint32_t next_u32();
  float value();                  // 0..1, both ends included
  float range(float a, float b);  // a..b, both ends included
  int range(int a, int b);        // [a, b)

 private:
  uint64_t seed_ = 1;
  uint64_t state_ = 0;
  uint64_t inc_ = 0;
};

}  // namespace nr
