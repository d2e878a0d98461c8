// AnalyticsHandler: the game's hook for analytics events. Nothing calls it yet and it records
// nothing. No fields.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"

namespace nr::game {

class AnalyticsHandler : public Component {
  NR_COMPONENT(AnalyticsHandler, Component)
 public:
  static void SetAnalytics(const std::string& key, const std::string& value, float counter);
};

}  // namespace nr::game
