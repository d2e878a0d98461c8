// DeviceProbe's registration.
#include "device_probe.h"

namespace nr::test {
NR_REGISTER_COMPONENT(DeviceProbe)
}  // namespace nr::test
