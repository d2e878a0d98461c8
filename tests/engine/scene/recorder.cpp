/*
 * Registers Recorder so scene data can create it by type name.
 */
#include "tests/support/recorder.h"

namespace nr::test {
NR_REGISTER_COMPONENT(Recorder)
}
