// Buttons and their click handlers.
#include "engine/ui/button.h"

namespace nr {

NR_REGISTER_COMPONENT(Button)

}  // namespace nr
