// StateHashLog: the world's state hash after each whole second of unscaled time, for a
// recording; given the hashes of a recording, it also says at which second a replay first went
// another way.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/service.h"

namespace nr {

class StateHashLog final : public Service {
 public:
  const char* service_name() const override { return "StateHashLog"; }
  void end_frame(World& world) override;

  using Entry = std::pair<int64_t, uint64_t>;  // second, hash
  const std::vector<Entry>& hashes() const { return hashes_; }
  // The hashes a replay must meet, second by second.
  void expect(std::vector<Entry> hashes) { expected_ = std::move(hashes); }
  // The first second whose hash differs from the expected one (or that the recording lacks), or -1.
  int64_t first_difference() const { return first_difference_; }
  size_t compared() const { return compared_; }

 private:
  std::vector<Entry> hashes_;
  std::vector<Entry> expected_;
  int64_t first_difference_ = -1;
  size_t compared_ = 0;
  int64_t last_second_ = 0;
};

}  // namespace nr
