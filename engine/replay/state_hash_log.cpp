/*
 * Hashes the world once per new whole second and compares entries by position with the expected
 * list.
 */
#include "engine/replay/state_hash_log.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/replay/state_hash.h"

namespace nr {

void StateHashLog::end_frame(World& world) {
  const int64_t second = int64_t(std::floor(world.time().unscaled_time));
  // Second 0 gets no entry. A jump from 1.9 to 4.2 logs only second 4.
  if (second <= last_second_) return;
  last_second_ = second;
  const uint64_t h = state_hash(world);
  hashes_.emplace_back(second, h);
  if (expected_.empty() || first_difference_ >= 0) return;
  const size_t i = hashes_.size() - 1;
  if (i >= expected_.size()) return;  // past the end of the recording: nothing to meet
  ++compared_;
  if (expected_[i] != hashes_.back()) first_difference_ = second;
}

}  // namespace nr
