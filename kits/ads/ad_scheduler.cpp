// AdScheduler: queued SDK work per frame, the call and event records, the overlays.
#include "kits/ads/ad_scheduler.h"

#include <algorithm>
#include <cmath>

namespace nr {

// Drives one network's delayed work and open overlays from a single step per frame. A step
// advances the frame count and clock, runs the due callbacks, and then handles rewards and timed
// closing. Callbacks may queue work or open and close overlays, so the step works from moved-out
// entries and copied ids instead of iterating the live containers while they run.
double AdOverlay::countdown(double now) const {
  if (reward_after <= 0 || reward_earned) return 0;
  return std::max(0.0, opened_at + reward_after - now);
}

const char* to_string(AdOverlayKind k) {
  switch (k) {
    case AdOverlayKind::banner: return "banner";
    case AdOverlayKind::interstitial: return "interstitial";
    case AdOverlayKind::rewarded_video: return "rewarded_video";
  }
  return "?";
}

// A count below 1 is raised to 1, so work queued during a step cannot run in that same step: at
// frame 10, a count of 0 comes due at frame 11.
void AdScheduler::after_frames(int frames, std::function<void()> fn) {
  queue_.push_back({frame_ + std::max(frames, 1), next_order_++, std::move(fn)});
}

void AdScheduler::step(double unscaled_now) {
  ++frame_;
  now_ = unscaled_now;
  // Take out what is due now; work it queues goes into queue_ for later frames.
  std::vector<Due> due;
  auto split = std::stable_partition(queue_.begin(), queue_.end(), [&](const Due& d) { return d.frame > frame_; });
  std::move(split, queue_.end(), std::back_inserter(due));
  queue_.erase(split, queue_.end());
  std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.order < b.order; });
  for (Due& d : due) d.fn();

  // Rewards, then self-closing; callbacks may open or close overlays, so walk by id.
  std::vector<uint64_t> ids;
  for (auto& o : overlays_) ids.push_back(o->id);
  for (uint64_t id : ids) {
    AdOverlay* o = overlay(id);
    if (!o) continue;
    // The tiny margin absorbs rounding in the sum, so a reward due at second 15 is not held back a
    // frame when the clock reads 15.
    if (o->reward_after > 0 && !o->reward_earned && now_ + 1e-9 >= o->opened_at + o->reward_after) {
      // Set before the callback runs, so the reward is given once.
      o->reward_earned = true;
      if (o->on_reward) o->on_reward();
    }
    // Looked up again because on_reward may have closed and freed this overlay.
    o = overlay(id);
    if (o && now_ + 1e-9 >= o->closes_at) close(id, false);
  }
}

uint64_t AdScheduler::open(AdOverlay overlay) {
  overlay.id = next_overlay_++;
  overlay.network = network_;
  overlay.opened_at = now_;
  overlays_.push_back(std::make_unique<AdOverlay>(std::move(overlay)));
  return overlays_.back()->id;
}

AdOverlay* AdScheduler::overlay(uint64_t id) {
  for (auto& o : overlays_)
    if (o->id == id) return o.get();
  return nullptr;
}

bool AdScheduler::close(uint64_t id, bool by_user) {
  auto it = std::find_if(overlays_.begin(), overlays_.end(), [&](auto& o) { return o->id == id; });
  if (it == overlays_.end()) return false;
  // Taken off the list before on_close runs, so a nested close of the same id returns false, while
  // this pointer keeps the overlay alive until the callback returns.
  std::unique_ptr<AdOverlay> o = std::move(*it);
  overlays_.erase(it);
  if (o->on_close) o->on_close(by_user);
  return true;
}

AdOverlay* AdScheduler::top_full_screen() {
  // Overlays are appended as they open, so the backward walk meets the newest first.
  for (auto it = overlays_.rbegin(); it != overlays_.rend(); ++it)
    if ((*it)->full_screen()) return it->get();
  return nullptr;
}

JsonValue AdScheduler::overlays_json() const {
  JsonValue a = JsonValue::array();
  for (auto& o : overlays_) {
    JsonValue j = JsonValue::object();
    j.set("kind", to_string(o->kind));
    j.set("label", o->label);
    j.set("unit", o->unit);
    JsonValue r = JsonValue::array();
    for (int v : {o->rect.x, o->rect.y, o->rect.width, o->rect.height}) r.push_back(v);
    j.set("rect", std::move(r));
    j.set("visible", o->visible);
    if (o->reward_after > 0) j.set("countdown", o->countdown(now_));
    a.push_back(std::move(j));
  }
  return a;
}

}  // namespace nr
