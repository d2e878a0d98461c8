// AmmoText: one of the soldier's two ammunition texts (the counter and its shadow, a child of
// it). The weapon in hand writes the numbers every frame; the text shows "clip / reserve" with
// showMags, the reserve alone without, nothing while shouldShowText is off, and sits
// (horizontalOffsetAmt, verticalOffsetAmt) reference pixels from where scene data placed it.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"
#include "engine/ui/vec2.h"

namespace nr {

class Text;

class AmmoText : public Component {
  NR_COMPONENT(AmmoText, Component)
 public:
  NR_FIELD(int, ammoGui, "state: bullets in the clip") = 0;
  NR_FIELD(int, ammoGui2, "state: bullets in reserve") = 0;
  NR_FIELD(bool, showMags, "state: the clip is shown beside the reserve") = true;
  NR_FIELD(bool, shouldShowText, "state: the text is shown") = true;
  NR_FIELD(float, horizontalOffset, "reference pixels the text moves right for a gun") = 0;
  NR_FIELD(float, verticalOffset, "reference pixels the text moves up for a gun") = 0;
  NR_FIELD(float, horizontalOffsetAmt, "state: reference pixels it is moved right now") = 0;
  NR_FIELD(float, verticalOffsetAmt, "state: reference pixels it is moved up now") = 0;
  NR_FIELD(Ref<Text>, text, "its text widget (null: the one on this object)");

  void awake() override;
  void late_update() override;

  // What the text reads now.
  const std::string& shown() const { return shown_; }

 private:
  std::string shown_;
  Vec2 rest_{};
  bool rest_taken_ = false;
};

}  // namespace nr
