#include "game/core/ui_model.h"

#include "engine/ui/slider.h"

namespace nr::game {

NR_REGISTER_COMPONENT(UIModel)

void UIModel::reflect(TypeBuilder<UIModel>& t) {
  t.field("musics", &UIModel::musics);
  t.field("sounds", &UIModel::sounds);
}

}  // namespace nr::game
