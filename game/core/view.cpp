#include "game/core/view.h"

#include "game/core/levels.h"

namespace nr::game {

NR_REGISTER_COMPONENT(View)

void View::reflect(TypeBuilder<View>& t) { t.field("level", &View::level, Need::required); }

}  // namespace nr::game
