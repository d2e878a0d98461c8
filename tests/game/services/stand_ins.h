// Small stand-ins for the components the services reach by name: the level's GeneralController
// (counts GiveExtraTime) and the scene's CustomLoading (records createCustomLoadingPanel).
// Registered under those names in this test program only.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"

namespace nr::test {

class GeneralController : public Component {
  NR_COMPONENT(GeneralController, Component)
 public:
  static int& extra_time_calls() {
    static int n = 0;
    return n;
  }
  void GiveExtraTime() { ++extra_time_calls(); }
  static void reflect(TypeBuilder<GeneralController>& t) { t.op("GiveExtraTime", &GeneralController::GiveExtraTime); }
};

class CustomLoading : public Component {
  NR_COMPONENT(CustomLoading, Component)
 public:
  static std::vector<float>& panels() {
    static std::vector<float> p;
    return p;
  }
  void createCustomLoadingPanel(float seconds) { panels().push_back(seconds); }
  static void reflect(TypeBuilder<CustomLoading>& t) {
    t.op("createCustomLoadingPanel", &CustomLoading::createCustomLoadingPanel);
  }
};

}  // namespace nr::test
