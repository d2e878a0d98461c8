// The recording component of the UI tests.
#include "ui_recorder.h"

#include <fmt/format.h>

#include "engine/core/scene_error.h"

namespace nr::test {

NR_REGISTER_COMPONENT(UiRecorder)

void UiRecorder::Amount(float f) { note(fmt::format("Amount({})", f)); }

void UiRecorder::Fail() {
  note("Fail()");
  throw_scene_error("the operation failed");
}

}  // namespace nr::test
