// BannerView: loads over a few frames, then sits at its screen position until destroyed.
#include "kits/ads/banner_view.h"

#include <algorithm>

#include "kits/ads/mobile_ads_core.h"

namespace nr {

// Loads a banner and keeps at most one scheduler overlay in step with its flags. load() queues the
// outcome for a later frame; that callback, hide(), show() and destroy() change the flags and then
// call sync_overlay(), the one place that opens or closes the overlay. The network is held weakly:
// load(), hide() and show() throw once it is gone, while destroy() and rect() cope without it.
BannerView::BannerView(std::weak_ptr<MobileAdsCore> core, std::string ad_unit_id, AdSize size, AdPosition position,
                       int serial)
    : core_(std::move(core)),
      unit_(std::move(ad_unit_id)),
      size_(size),
      position_(position),
      label_("banner#" + std::to_string(serial)) {}

bool BannerView::visible() const { return loaded_ && !hidden_ && !destroyed_; }

AdRect BannerView::rect() const {
  auto core = core_.lock();
  if (!core) return {};
  return place_ad(size_, position_, core->settings.screen_width, core->settings.screen_height);
}

void BannerView::load(const AdRequest&) {
  auto core = lock_core(core_);
  if (destroyed_) {
    core->scheduler.record_call(label_ + ".load (destroyed)");
    return;
  }
  core->scheduler.record_call(label_ + ".load");
  loading_ = true;
  // Two loads in a row get serials 1 and 2. When the first result arrives it finds 2, drops out,
  // and only the newer load reports.
  const uint64_t serial = ++load_serial_;
  // The outcome is settled at the call, so a fill setting changed during the wait affects only the
  // next load.
  std::string failure = core->load_failure(core->settings.banner, unit_);
  auto self = shared_from_this();
  core->scheduler.after_frames(core->settings.load_frames, [self, serial, failure, weak = core_] {
    if (self->destroyed_ || serial != self->load_serial_) return;
    auto c = weak.lock();
    if (!c) return;
    self->loading_ = false;
    if (failure.empty()) {
      self->loaded_ = true;  // a loaded banner view shows itself
      self->sync_overlay();
      c->scheduler.record_event(self->label_ + ".loaded");
      self->on_loaded.raise();
    } else {
      // loaded_ is left alone, so a failed reload keeps a banner that was already on screen.
      c->scheduler.record_event(self->label_ + ".failed_to_load " + failure);
      self->on_failed_to_load.raise(failure);
    }
  });
}

void BannerView::hide() {
  auto core = lock_core(core_);
  core->scheduler.record_call(label_ + (destroyed_ ? ".hide (destroyed)" : ".hide"));
  // This is remembered even before the load ends; the overlay then opens hidden until show() is
  // called.
  hidden_ = true;
  sync_overlay();
}

void BannerView::show() {
  auto core = lock_core(core_);
  core->scheduler.record_call(label_ + (destroyed_ ? ".show (destroyed)" : ".show"));
  hidden_ = false;
  sync_overlay();
}

void BannerView::destroy() {
  auto core = core_.lock();
  if (destroyed_) return;
  destroyed_ = true;
  loading_ = false;
  ++load_serial_;
  if (!core) return;
  core->scheduler.record_call(label_ + ".destroy");
  sync_overlay();
  auto& b = core->banners;
  // The list may own the last reference to this view, so the object can be gone after this line.
  // It must stay the last step.
  b.erase(std::remove_if(b.begin(), b.end(), [this](auto& v) { return v.get() == this; }), b.end());
}

void BannerView::sync_overlay() {
  auto core = core_.lock();
  if (!core) return;
  AdScheduler& s = core->scheduler;
  const bool on_screen = loaded_ && !destroyed_;
  // An overlay_ of 0 means none is open. A reload finds the overlay already there and does not
  // open a second one.
  if (on_screen && !overlay_) {
    AdOverlay o;
    o.kind = AdOverlayKind::banner;
    o.label = label_;
    o.unit = unit_;
    o.rect = rect();
    o.screen_width = core->settings.screen_width;
    o.screen_height = core->settings.screen_height;
    overlay_ = s.open(std::move(o));
  } else if (!on_screen && overlay_) {
    s.close(overlay_, false);
    overlay_ = 0;
  }
  if (AdOverlay* o = overlay_ ? s.overlay(overlay_) : nullptr) o->visible = !hidden_;
}

}  // namespace nr
