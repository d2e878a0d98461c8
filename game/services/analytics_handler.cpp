// AnalyticsHandler: the analytics hook, empty until the game records events.
#include "game/services/analytics_handler.h"

namespace nr::game {

NR_REGISTER_COMPONENT(AnalyticsHandler)

void AnalyticsHandler::SetAnalytics(const std::string&, const std::string&, float) {}

}  // namespace nr::game
