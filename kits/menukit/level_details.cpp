// LevelDetails: the picked level's texts and picture.
#include "kits/menukit/level_details.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "kits/menukit/level_tile.h"

namespace nr {

// Copies a tile's title, long description and preview into the panel's widgets, passing over each
// widget whose reference is null.
NR_REGISTER_COMPONENT(LevelDetails)

void LevelDetails::show(const LevelTile& tile) {
  if (Text* t = title_text.get()) t->set_text(tile.title());
  if (Text* t = description_text.get()) t->set_text(tile.long_description());
  if (Image* i = preview_image.get()) i->set_sprite(tile.preview());
}

}  // namespace nr
