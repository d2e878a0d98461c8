// AdOverlayView: widgets for the networks' overlays, made and removed as ads open and close.
#include "kits/ads/ad_overlay_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/text/format.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "kits/ads/mobile_ads.h"
#include "kits/ads/placement_ads.h"

namespace nr {

// Mirrors the overlay lists of both networks as UI objects. Each late update unmarks the records
// in shown_, lets the schedulers' overlays mark theirs or get new widgets, and then destroys
// whatever stayed unmarked. Closing runs the other way: a click on the close button goes to the
// network that owns the front ad, and the widgets disappear on a later pass, once the scheduler no
// longer lists the overlay.
NR_REGISTER_COMPONENT(AdOverlayView)

namespace {

// Anchors the widget to the ad's place on its network's screen (top-left origin, y down), as
// fractions, so it keeps its place whatever the window's size.
RectTransform& place(GameObject& o, const AdOverlay& ad) {
  auto* rt = o.get_component<RectTransform>();
  if (!rt) rt = &o.add_component<RectTransform>();
  // At least 1, so a screen size of zero cannot cause a division by zero.
  const float w = float(std::max(ad.screen_width, 1)), h = float(std::max(ad.screen_height, 1));
  // Anchors count up from the bottom while the ad's rect counts down from the top, hence the flip.
  // A 320 by 50 banner at x 480, y 670 on a 1280 by 720 screen spans 0.375 to 0.625 across and 0
  // to about 0.069 up.
  rt->set_anchor_min({float(ad.rect.x) / w, 1 - float(ad.rect.y + ad.rect.height) / h});
  rt->set_anchor_max({float(ad.rect.x + ad.rect.width) / w, 1 - float(ad.rect.y) / h});
  rt->set_offset_min({0, 0});
  rt->set_offset_max({0, 0});
  return *rt;
}

// A child laid out at fractions of its parent.
GameObject& child(World& world, GameObject& parent, const char* name, Vec2 min, Vec2 max) {
  GameObject& o = world.create_object(name, &parent);
  auto& rt = o.add_component<RectTransform>();
  rt.set_anchor_min(min);
  rt.set_anchor_max(max);
  return o;
}

Text& label(GameObject& o, std::string_view text, int size) {
  auto& t = o.add_component<Text>();
  t.set_text(text);
  t.set_font_size(size);
  t.set_alignment(TextAnchor::middle_center);
  t.set_color(Color::white());
  // The text takes no taps itself, so a tap on the close button's × reaches the button beneath it.
  t.set_raycast_target(false);
  return t;
}

}  // namespace

void AdOverlayView::reflect(TypeBuilder<AdOverlayView>& t) { t.op("CloseAd", &AdOverlayView::CloseAd); }

AdOverlayView& AdOverlayView::ensure(World& world) {
  if (auto* v = world.find_object_of_type<AdOverlayView>(true)) return *v;
  UiSystem::of(world);
  GameObject& o = world.create_object("AdOverlay");
  world.dont_destroy_on_load(o);
  auto& canvas = o.add_component<Canvas>();
  canvas.set_sorting_order(kSortingOrder);
  return o.add_component<AdOverlayView>();
}

bool AdOverlayView::close_top(World& world) {
  MobileAds* m = world.service<MobileAds>();
  PlacementAds* p = world.service<PlacementAds>();
  // Each scheduler knows only its own front ad, so the two are compared by opening time. On a tie
  // the placement network's ad is the one closed.
  AdOverlay* a = m ? m->scheduler().top_full_screen() : nullptr;
  AdOverlay* b = p ? p->scheduler().top_full_screen() : nullptr;
  if (!a && !b) return false;
  // The ad opened last is the one on top.
  if (b && (!a || b->opened_at >= a->opened_at)) return p->close_ad();
  return m->close_ad();
}

void AdOverlayView::CloseAd() { close_top(world()); }

GameObject* AdOverlayView::widgets_of(const std::string& network, uint64_t overlay_id) const {
  for (const Shown& s : shown_)
    if (s.id == overlay_id && s.network == network) return s.root.get();
  return nullptr;
}

void AdOverlayView::late_update() {
  for (Shown& s : shown_) s.seen = false;
  if (auto* m = world().service<MobileAds>()) sync(m->scheduler());
  if (auto* p = world().service<PlacementAds>()) sync(p->scheduler());
  // What the networks no longer show goes.
  for (Shown& s : shown_)
    if (!s.seen)
      if (GameObject* root = s.root.get()) world().destroy(*root);
  shown_.erase(std::remove_if(shown_.begin(), shown_.end(), [](const Shown& s) { return !s.seen; }), shown_.end());
}

void AdOverlayView::sync(AdScheduler& scheduler) {
  for (const auto& ad : scheduler.overlays()) {
    // Each scheduler numbers its overlays from 1, so both networks can have an overlay 1 at once;
    // the match needs the network name as well as the id.
    auto it = std::find_if(shown_.begin(), shown_.end(),
                           [&](const Shown& s) { return s.id == ad->id && s.network == ad->network; });
    if (it == shown_.end()) {
      shown_.push_back(make(*ad));
      // push_back may have moved the vector's storage, so the iterator is taken afresh.
      it = shown_.end() - 1;
    }
    it->seen = true;
    GameObject* root = it->root.get();
    // If the root object was destroyed elsewhere, the record stays marked, so the ad gets no
    // second set of widgets while it is open.
    if (!root) continue;
    if (root->active_self() != ad->visible) root->set_active(ad->visible);
    if (GameObject* close = it->close.get())
      if (!close->active_self() && ad->closable(scheduler.now())) close->set_active(true);
    if (Text* t = it->countdown.get()) {
      // Rounded up, so 4.2 seconds left reads as 5 and 0 appears only when the time has run out.
      // The text is rewritten only when this whole number changes; shown_seconds starts at -1, so
      // the first pass always writes it.
      const int left = int(std::ceil(ad->countdown(scheduler.now())));
      if (left != it->shown_seconds) {
        it->shown_seconds = left;
        if (left > 0) {
          std::string& s = t->edit_text();
          s = "Reward in ";
          append_int(s, left);
        } else {
          t->set_text(ad->reward_after > 0 ? "Reward earned" : "");
        }
      }
    }
  }
}

AdOverlayView::Shown AdOverlayView::make(const AdOverlay& ad) {
  Shown s;
  s.network = ad.network;
  s.id = ad.id;
  World& w = world();
  // A child of the view's own object, so the widgets are drawn on its canvas and survive scene
  // loads with it.
  GameObject& root = w.create_object(ad.label, &object());
  place(root, ad);
  auto& backdrop = root.add_component<Image>();
  s.root = &root;
  if (!ad.full_screen()) {
    backdrop.set_color({0.2f, 0.2f, 0.25f, 1});
    label(child(w, root, "Label", {0, 0}, {1, 1}), "Test Ad", 20);
    return s;
  }
  backdrop.set_color({0, 0, 0, 0.92f});  // catches every tap meant for the game below
  label(child(w, root, "Title", {0.1f, 0.55f}, {0.9f, 0.75f}), "Test Ad", 64);
  label(child(w, root, "Unit", {0.1f, 0.45f}, {0.9f, 0.55f}), ad.label + " (" + ad.unit + ")", 22);
  // For other ads the reference stays empty, which makes sync skip the countdown text.
  if (ad.kind == AdOverlayKind::rewarded_video && ad.reward_after > 0)
    s.countdown = &label(child(w, root, "Countdown", {0.1f, 0.3f}, {0.9f, 0.42f}), "", 32);
  GameObject& close = child(w, root, "Close", {0.93f, 0.87f}, {0.99f, 0.98f});
  close.add_component<Image>().set_color({0.85f, 0.85f, 0.85f, 1});
  auto& button = close.add_component<Button>();
  // The click is bound by name, so these strings must match the registered component and the
  // operation named in reflect.
  button.on_click().add(&object(), "AdOverlayView", "CloseAd");
  label(child(w, close, "X", {0, 0}, {1, 1}), "\u00d7", 40).set_color(Color::black());
  // Shown once the ad may be closed (the next frames' sync).
  close.set_active(ad.closable(ad.opened_at));
  s.close = &close;
  return s;
}

}  // namespace nr
