// The world's seedable generator and its ranges.
#include "engine/random/random.h"

namespace nr {

// PCG32: small, fast and the same sequence on every platform.
void Random::reseed(uint64_t seed) {
  seed_ = seed;
  state_ = 0;
  inc_ = (seed << 1u) | 1u;
  next_u32();
  state_ += 0x853c49e6748fea9bULL ^ seed;
  next_u32();
}

uint32_t Random::next_u32() {
  uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  uint32_t xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
  uint32_t rot = uint32_t(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((-rot) & 31));
}

float Random::value() {
  // 24 bits map exactly onto floats in [0, 1], 1 included.
  return float(next_u32() >> 8) / float((1u << 24) - 1);
}

float Random::range(float a, float b) { return a + (b - a) * value(); }

int Random::range(int a, int b) {
  if (a == b) return a;
  if (b < a) return b + 1 + int(next_u32() % uint32_t(int64_t(a) - b));
  uint32_t span = uint32_t(int64_t(b) - a);
  return a + int(next_u32() % span);
}

}  // namespace nr
