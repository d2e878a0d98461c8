// LevelTile: filling, picking and opening a level tile.
#include "kits/menukit/level_tile.h"

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "kits/menukit/level_details.h"

namespace nr {

// Holds one level's data and acts on it: fill() stores the values and updates the widgets,
// Select() shows the tile in the details panel and tells the handlers, and Open() loads the scene.
// fill() has to come first, as until then the scene name is empty and the level number 0.
NR_REGISTER_COMPONENT(LevelTile)

void LevelTile::reflect(TypeBuilder<LevelTile>& t) {
  t.op("Select", &LevelTile::Select);
  t.op("Open", &LevelTile::Open);
}

void LevelTile::fill(std::string title, std::string description, Sprite preview, std::string scene_name,
                     int level_number, std::string long_description) {
  title_ = std::move(title);
  description_ = std::move(description);
  preview_ = preview;
  scene_name_ = std::move(scene_name);
  level_number_ = level_number;
  long_description_ = std::move(long_description);
  // The parameters have been moved from, so the widgets are given the members.
  if (Text* t = title_text.get()) t->set_text(title_);
  if (Text* t = description_text.get()) t->set_text(description_);
  if (Image* i = preview_image.get()) i->set_sprite(preview_);
}

void LevelTile::Select() {
  // The panel is filled before on_selected runs; in a scene without a panel the handlers are still
  // called.
  if (LevelDetails* details = world().find_object_of_type<LevelDetails>()) details->show(*this);
  const OpArg number = OpArg::of(level_number_);
  on_selected.invoke(*this, "on_selected", &number);
}

void LevelTile::Open() {
  if (scene_name_.empty()) {
    log::warn("{}: the level tile \"{}\" has no scene to open", object().path(), title_);
    return;
  }
  world().scenes().load(scene_name_);
}

}  // namespace nr
