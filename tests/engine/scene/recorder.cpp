#include "recorder.h"

namespace nr::test {
NR_REGISTER_COMPONENT(Recorder)
}
