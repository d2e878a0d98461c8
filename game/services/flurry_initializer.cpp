// FlurryInitializer: the analytics start-up with the build's key.
#include "game/services/flurry_initializer.h"

#include "engine/core/world.h"
#include "kits/analytics/analytics_client.h"

#ifndef NR_ANALYTICS_API_KEY
#define NR_ANALYTICS_API_KEY ""
#endif

namespace nr::game {

// Each component takes a copy of a process-wide key when it is built and later passes that copy to
// the analytics client's builder.
NR_REGISTER_COMPONENT(FlurryInitializer)

std::string FlurryInitializer::api_key = NR_ANALYTICS_API_KEY;

// Setting api_key afterwards does not change components that already exist.
FlurryInitializer::FlurryInitializer() : FLURRY_API_KEY(api_key) {}

void FlurryInitializer::start() {
  AnalyticsClient::in(world())
      .builder()
      .with_crash_reporting(true)
      .with_logging(true)
      .with_log_level(AnalyticsLogLevel::verbose)
      .with_messaging(true)
      .build(FLURRY_API_KEY);
}

}  // namespace nr::game
