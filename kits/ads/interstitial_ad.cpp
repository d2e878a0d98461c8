// InterstitialAd: load over a few frames, show as a full-screen overlay, report the close.
#include "kits/ads/interstitial_ad.h"

#include "kits/ads/mobile_ads_core.h"

namespace nr {

// Takes a single-use full-screen ad from idle through loading, loaded and showing to used. A
// failed load may be tried again. Calls are logged at once, while events are raised from scheduler
// callbacks on a later frame. Those callbacks hold the ad strongly, so it outlives a dropped
// handle until they have run, and the network weakly, so the queue inside the core does not keep
// the core alive.
InterstitialAd::InterstitialAd(std::weak_ptr<MobileAdsCore> core, std::string ad_unit_id, int serial)
    : core_(std::move(core)), unit_(std::move(ad_unit_id)), label_("interstitial#" + std::to_string(serial)) {}

void InterstitialAd::load(const AdRequest&) {
  auto core = lock_core(core_);
  AdScheduler& s = core->scheduler;
  if (state_ != State::idle && state_ != State::failed) {
    s.record_call(label_ + ".load (ignored)");
    return;
  }
  s.record_call(label_ + ".load");
  state_ = State::loading;
  // The answer is fixed now and only delivered later. An empty ad unit fails whatever the fill
  // setting says.
  std::string failure = core->load_failure(core->settings.interstitial, unit_);
  auto self = shared_from_this();
  s.after_frames(core->settings.load_frames, [self, failure, weak = core_] {
    if (self->state_ != State::loading) return;  // destroyed meanwhile
    auto c = weak.lock();
    if (!c) return;
    if (failure.empty()) {
      self->state_ = State::loaded;
      c->scheduler.record_event(self->label_ + ".loaded");
      self->on_loaded.raise();
    } else {
      self->state_ = State::failed;
      c->scheduler.record_event(self->label_ + ".failed_to_load " + failure);
      self->on_failed_to_load.raise(failure);
    }
  });
}

void InterstitialAd::show() {
  auto core = lock_core(core_);
  AdScheduler& s = core->scheduler;
  if (state_ != State::loaded) {
    s.record_call(label_ + ".show (not loaded)");
    return;
  }
  // The state stays loaded when this throws, so the same ad can be shown later once the setting is
  // off.
  if (core->settings.show_fails) {
    s.record_call(label_ + ".show (failed)");
    throw AdSdkError(label_ + ": the ad could not be shown");
  }
  s.record_call(label_ + ".show");
  // Leaving the loaded state makes a second show() a logged no-op while the ad is up.
  state_ = State::showing;
  const MobileAdsSettings& cfg = core->settings;
  AdOverlay o;
  o.kind = AdOverlayKind::interstitial;
  o.label = label_;
  o.unit = unit_;
  o.rect = {0, 0, cfg.screen_width, cfg.screen_height};
  o.screen_width = cfg.screen_width;
  o.screen_height = cfg.screen_height;
  o.close_after = cfg.close_button_seconds;
  // With interstitial_seconds at 3, an ad opened at 10 closes at 13. With auto_close off no
  // closing time is set and the ad waits for its close button.
  if (cfg.auto_close) o.closes_at = s.now() + cfg.interstitial_seconds;
  auto self = shared_from_this();
  std::weak_ptr<MobileAdsCore> weak = core_;
  // The ad counts as used at once, but the game hears of the close a frame later, outside the code
  // that closed the overlay.
  o.on_close = [self, weak](bool) {
    if (self->state_ == State::showing) self->state_ = State::used;
    if (auto c = weak.lock())
      c->scheduler.after_frames(1, [self, weak] {
        if (auto c2 = weak.lock()) c2->scheduler.record_event(self->label_ + ".closed");
        self->on_closed.raise();
      });
  };
  o.on_click = [self, weak] {
    if (auto c = weak.lock())
      c->scheduler.after_frames(1, [self, weak] {
        if (auto c2 = weak.lock()) c2->scheduler.record_event(self->label_ + ".leaving_application");
        self->on_leaving_application.raise();
      });
  };
  s.open(std::move(o));
  s.after_frames(1, [self, weak] {
    if (auto c = weak.lock()) c->scheduler.record_event(self->label_ + ".opening");
    self->on_opening.raise();
  });
}

void InterstitialAd::destroy() {
  if (auto core = core_.lock()) core->scheduler.record_call(label_ + ".destroy");
  // Destroying a waiting ad makes its pending load result drop out. One on screen keeps its state,
  // so it stays up and still reports its close.
  if (state_ != State::showing) state_ = State::destroyed;
}

}  // namespace nr
