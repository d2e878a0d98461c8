// RewardedVideoAd: one video at a time; the countdown earns the reward, an early close skips it.
#include "kits/ads/rewarded_video_ad.h"

#include "kits/ads/mobile_ads_core.h"

namespace nr {

// Plays one rewarded video at a time through the core's scheduler, where load() waits some frames
// and raises loaded or failed, and show() turns the loaded video into an overlay whose callbacks
// raise the remaining events. The loading, loaded and showing flags carry the state between the
// two. The load result is decided when load() is called, and the waiting callback just delivers
// it. That callback clears the loading flag before raising its event, so a handler of a failed
// load can call load() again.
void RewardedVideoAd::load(const AdRequest&, const std::string& ad_unit_id) {
  auto core = lock_core(core_);
  AdScheduler& s = core->scheduler;
  if (loading_ || loaded_) {
    s.record_call("rewarded.load " + ad_unit_id + (loading_ ? " (ignored: loading)" : " (ignored: loaded)"));
    return;
  }
  s.record_call("rewarded.load " + ad_unit_id);
  unit_ = ad_unit_id;
  loading_ = true;
  std::string failure = core->load_failure(core->settings.rewarded, unit_);
  auto self = shared_from_this();
  s.after_frames(core->settings.load_frames, [self, failure, weak = core_] {
    auto c = weak.lock();
    if (!c) return;
    self->loading_ = false;
    if (failure.empty()) {
      self->loaded_ = true;
      c->scheduler.record_event("rewarded.loaded");
      self->on_loaded.raise();
    } else {
      c->scheduler.record_event("rewarded.failed_to_load " + failure);
      self->on_failed_to_load.raise(failure);
    }
  });
}

// A show that fails by setting throws before the loaded flag is cleared, so the same video can be
// shown again later.
void RewardedVideoAd::show() {
  auto core = lock_core(core_);
  AdScheduler& s = core->scheduler;
  if (!loaded_) {
    s.record_call("rewarded.show (not loaded)");
    return;
  }
  if (core->settings.show_fails) {
    s.record_call("rewarded.show (failed)");
    throw AdSdkError("the rewarded video could not be shown");
  }
  s.record_call("rewarded.show");
  // Cleared before the overlay opens, which lets the next load() start while this video is still
  // on screen.
  loaded_ = false;
  showing_ = true;
  const MobileAdsSettings& cfg = core->settings;
  AdOverlay o;
  o.kind = AdOverlayKind::rewarded_video;
  o.label = "rewarded";
  o.unit = unit_;
  o.rect = {0, 0, cfg.screen_width, cfg.screen_height};
  o.screen_width = cfg.screen_width;
  o.screen_height = cfg.screen_height;
  // A zero or negative length becomes 0.001, so the reward time stays above zero.
  o.reward_after = cfg.video_seconds > 0 ? cfg.video_seconds : 0.001;
  o.close_after = cfg.close_button_seconds;
  // A watched video closes half a second after the reward is due, an unwatched one half-way to it:
  // for 5 seconds, at 5.5 or at 2.5.
  if (cfg.auto_close)
    o.closes_at = s.now() + (cfg.video_watched ? o.reward_after + 0.5 : o.reward_after / 2);
  auto self = shared_from_this();
  std::weak_ptr<MobileAdsCore> weak = core_;
  // Records and raises an event one frame later, so handlers don't run inside show() or an overlay
  // callback. The core is held weakly, so a waiting event doesn't keep it alive.
  auto raise_later = [weak](std::string event, std::function<void()> fire) {
    if (auto c = weak.lock())
      c->scheduler.after_frames(1, [weak, event = std::move(event), fire = std::move(fire)] {
        if (auto c2 = weak.lock()) c2->scheduler.record_event(event);
        fire();
      });
  };
  AdReward reward{cfg.reward_type, cfg.reward_amount};
  o.on_reward = [self, raise_later, reward] {
    raise_later("rewarded.rewarded", [self, reward] { self->on_rewarded.raise(reward); });
  };
  o.on_close = [self, raise_later](bool) {
    self->showing_ = false;
    raise_later("rewarded.closed", [self] { self->on_closed.raise(); });
  };
  o.on_click = [self, raise_later] {
    raise_later("rewarded.leaving_application", [self] { self->on_leaving_application.raise(); });
  };
  s.open(std::move(o));
  raise_later("rewarded.opening", [self] { self->on_opening.raise(); });
  raise_later("rewarded.started", [self] { self->on_started.raise(); });
}

}  // namespace nr
