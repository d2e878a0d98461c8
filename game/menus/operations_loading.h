// OperationsLoading: the loading screen of the operations. It loads the navigator's gameplay
// scene by its build number, with a progress bar; it is no ad break.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"

namespace nr {
class AsyncLoad;
class Image;
}  // namespace nr

namespace nr::game {

// On the operations loading scene's root object.
class OperationsLoading : public Component {
  NR_COMPONENT(OperationsLoading, Component)
 public:
  NR_FIELD(Ref<Image>, progressBar, "optional: a filled image that shows the load's progress");

  void start() override;
  void update() override;

  std::shared_ptr<const AsyncLoad> async;
};

}  // namespace nr::game
