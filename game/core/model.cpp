#include "game/core/model.h"

#include "game/core/general_model.h"
#include "game/core/hint_model.h"
#include "game/core/level_model.h"
#include "game/core/sound_model.h"
#include "game/core/ui_model.h"

namespace nr::game {

NR_REGISTER_COMPONENT(Model)

void Model::reflect(TypeBuilder<Model>& t) {
  t.field("general", &Model::general, Need::required);
  t.field("ui", &Model::ui, Need::required);
  t.field("level", &Model::level, Need::required);
  t.field("sounds", &Model::sounds, Need::required);
  t.field("hints", &Model::hints, Need::required);
}

}  // namespace nr::game
