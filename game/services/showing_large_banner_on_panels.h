// ShowingLargeBannerOnPanels: put on a panel, it shows the large banner while the panel is
// visible and hides it when the panel goes. No fields.
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"

namespace nr::game {

class ShowingLargeBannerOnPanels : public Component {
  NR_COMPONENT(ShowingLargeBannerOnPanels, Component)
 public:
  void on_enable() override;
  void on_disable() override;
};

}  // namespace nr::game
