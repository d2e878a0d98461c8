// Testing: the developers' ad test panel. Its buttons show and load ads through the hub and
// step between the first two scenes of the build with an interstitial on the way. No fields.
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"

namespace nr::game {

class Testing : public Component {
  NR_COMPONENT(Testing, Component)
 public:
  static void reflect(TypeBuilder<Testing>& t);

  void NextScene();
  void PreviousScene();
  void ShowAd();
  void ShowRewardVideo();
  void LoadAdmobAd();
  void showAdmobAd();
  // Buttons the panel still carries from other ad kits; they do nothing.
  void ShowBanner() {}
  void HideBanner() {}
  void LoadFBAd() {}
  void showFbAd() {}
  void crashes() {}
  void crashesNext() {}
};

}  // namespace nr::game
