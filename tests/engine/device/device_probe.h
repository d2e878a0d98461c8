// DeviceProbe: a component the fixture scene's buttons and slider call, counting what they ran.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"

namespace nr::test {

class DeviceProbe : public Component {
  NR_COMPONENT(DeviceProbe, Component)
 public:
  int clicks = 0;
  int pauses = 0;
  std::vector<float> volumes;

  void Clicked() { ++clicks; }
  void Paused() { ++pauses; }
  void SetVolume(float v) { volumes.push_back(v); }

  static void reflect(TypeBuilder<DeviceProbe>& t) {
    t.op("Clicked", &DeviceProbe::Clicked);
    t.op("Paused", &DeviceProbe::Paused);
    t.op("SetVolume", &DeviceProbe::SetVolume);
  }
};

}  // namespace nr::test
