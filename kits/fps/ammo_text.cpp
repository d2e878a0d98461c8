// The ammunition text.
#include "kits/fps/ammo_text.h"

#include <fmt/format.h>

#include <iterator>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace nr {

// Rebuilds the line each late_update from the public numbers and flags, and writes to the widget
// or its placement only when the result differs from what is there. Without a Text widget nothing
// happens, the offset included.
NR_REGISTER_COMPONENT(AmmoText)

void AmmoText::awake() {
  if (!text) text = get_component<Text>();
}

void AmmoText::late_update() {
  Text* t = text.get();
  if (!t) return;
  // Formatted into the same buffer every frame: the counter costs no allocation.
  shown_.clear();
  if (shouldShowText && showMags) fmt::format_to(std::back_inserter(shown_), "{} / {}", ammoGui, ammoGui2);
  else if (shouldShowText) fmt::format_to(std::back_inserter(shown_), "{}", ammoGui2);
  if (t->text() != shown_) t->set_text(shown_);
  if (auto* rt = get_component<RectTransform>()) {
    // The first placement seen is the fixed base for the offsets. Adding them to the current
    // position would drift: from 100 with offset 5, it stays at 105.
    if (!rest_taken_) {
      rest_ = rt->anchored_position();
      rest_taken_ = true;
    }
    const Vec2 at{rest_.x + horizontalOffsetAmt, rest_.y + verticalOffsetAmt};
    if (!(rt->anchored_position() == at)) rt->set_anchored_position(at);
  }
}

}  // namespace nr
