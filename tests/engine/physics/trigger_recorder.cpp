// Registration of the test's trigger recorder.
#include "trigger_recorder.h"

namespace nr::test {
NR_REGISTER_COMPONENT(TriggerRecorder)
}  // namespace nr::test
