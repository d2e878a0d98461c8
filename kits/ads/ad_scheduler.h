// AdScheduler: the frame machinery both ad network simulators share. Work an SDK call starts
// (a load, an opening ad) is queued for a later frame and runs in the network's frame step, on
// the main thread, in the order it was queued. It also keeps the network's record of calls and
// events (for tests and session dumps) and the overlays on screen.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/json/json_value.h"
#include "kits/ads/ad_overlay.h"

namespace nr {

class AdScheduler {
 public:
  explicit AdScheduler(std::string network) : network_(std::move(network)) {}

  const std::string& network() const { return network_; }
  int64_t frame() const { return frame_; }
  double now() const { return now_; }

  // Runs `fn` at the frame step `frames` (at least 1) frames from now.
  void after_frames(int frames, std::function<void()> fn);
  // One frame step: due work in queue order (work queued by it waits for a later step), then
  // the overlays' rewards and self-closing.
  void step(double unscaled_now);

  // Records
  void record_call(std::string line) { calls_.push_back(std::move(line)); }
  void record_event(std::string line) { events_.push_back(std::move(line)); }
  const std::vector<std::string>& calls() const { return calls_; }
  const std::vector<std::string>& events() const { return events_; }
  void clear_records() { calls_.clear(), events_.clear(); }

  // Overlays
  uint64_t open(AdOverlay overlay);  // sets id, network and opened_at
  AdOverlay* overlay(uint64_t id);
  // Closes it (its on_close runs at once); false when it is not open.
  bool close(uint64_t id, bool by_user);
  // The full-screen ad on top, if any.
  AdOverlay* top_full_screen();
  const std::vector<std::unique_ptr<AdOverlay>>& overlays() const { return overlays_; }

  JsonValue overlays_json() const;

 private:
  struct Due {
    int64_t frame;
    uint64_t order;
    std::function<void()> fn;
  };

  std::string network_;
  int64_t frame_ = 0;
  double now_ = 0;
  uint64_t next_order_ = 1;
  uint64_t next_overlay_ = 1;
  std::vector<Due> queue_;
  std::vector<std::string> calls_, events_;
  std::vector<std::unique_ptr<AdOverlay>> overlays_;
};

}  // namespace nr
