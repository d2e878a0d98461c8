// AdOverlayView: puts the two ad networks' overlays on screen as widgets, on a canvas of its own
// above every screen of the game, kept across scene loads. A full-screen ad is a dark "Test Ad"
// panel that catches every tap and names the ad; its close button (×, top right) shows once the
// ad's close delay has passed, and only a rewarded video shows "Reward in N". A banner is a
// "Test Ad" strip at its place. It follows the networks after every
// frame's updates: a closed ad's widgets go, a hidden banner's object is deactivated.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"

namespace nr {

class AdScheduler;
struct AdOverlay;
class Text;

class AdOverlayView : public Component {
  NR_COMPONENT(AdOverlayView, Component)
 public:
  // Above the game's canvases.
  static constexpr int kSortingOrder = 30000;

  // The world's view, made with its canvas when missing. Call it from component steps.
  static AdOverlayView& ensure(World& world);
  // Presses the close button of the full-screen ad on top (of either network); false when none.
  static bool close_top(World& world);

  static void reflect(TypeBuilder<AdOverlayView>& t);
  void late_update() override;
  // The close button's operation.
  void CloseAd();

  // The widgets' root object of an overlay on screen, or null.
  GameObject* widgets_of(const std::string& network, uint64_t overlay_id) const;

 private:
  struct Shown {
    std::string network;
    uint64_t id = 0;
    Ref<GameObject> root;
    Ref<Text> countdown;
    Ref<GameObject> close;
    int shown_seconds = -1;
    bool seen = false;
  };
  void sync(AdScheduler& scheduler);
  Shown make(const AdOverlay& o);

  std::vector<Shown> shown_;
};

}  // namespace nr
