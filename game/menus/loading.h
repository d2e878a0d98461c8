// Loading: the loading screen in front of the gameplay scene. It shows the large banner, loads
// "GamePlay" asynchronously with a progress bar, and asks for one interstitial once the load
// is past half way.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"

namespace nr {
class AsyncLoad;
class Image;
}  // namespace nr

namespace nr::game {

// On the loading scene's root object.
// `async` is the running load; `isAdShown` turns true once the interstitial has been asked for.
class Loading : public Component {
  NR_COMPONENT(Loading, Component)
 public:
  static constexpr const char* kGameplayScene = "GamePlay";
  // The interstitial is asked for once the load's progress is above this.
  static constexpr float kAdProgress = 0.5f;

  std::shared_ptr<const AsyncLoad> async;
  NR_FIELD(bool, isAdShown, "state: the interstitial has been asked for") = false;
  NR_FIELD(Ref<Image>, progressBar, "optional: a filled image that shows the load's progress");

  void awake() override;
  void start() override;
  void update() override;

  // The per-frame rule on the load's progress now: the first progress above one half asks for
  // the interstitial, once.
  void ProgressChanged(float progress);
};

}  // namespace nr::game
