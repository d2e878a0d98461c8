// FlurryInitializer: starts the analytics client with crash reporting on its first frame. Its
// key is not written in scene data or code: it comes from the process-wide setting api_key,
// which the build supplies (NR_ANALYTICS_API_KEY) and the application may set before scenes
// load. The key is never logged.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"

namespace nr::game {

class FlurryInitializer : public Component {
  NR_COMPONENT(FlurryInitializer, Component)
 public:
  FlurryInitializer();
  NR_FIELD(std::string, FLURRY_API_KEY,
           "not in scene data: from the build's analytics key setting (20 upper-case letters and digits)");

  // The key new initializers take; empty when the build supplied none (the client then stays
  // off, with a warning).
  static std::string api_key;

  void start() override;
};

}  // namespace nr::game
