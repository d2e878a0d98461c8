// LevelTile: one level of a level menu, made from a template and filled from the menu's level
// list with six values: title, description, preview picture, scene name, level number and long
// description. The title and description show in the tile's texts and the picture in its image;
// the rest is kept in the tile.
// - Picking the tile (Select, bound to its button) shows it in the scene's LevelDetails panel
//   and calls on_selected with the level number, so that the menu can check the level's lock.
// - Opening it (Open) loads its scene by name. A menu that locks levels binds only Select, and
//   loads the scene itself once the level is found open.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/reflect/ref_codec.h"
#include "engine/reflect/type_builder.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/sprite.h"

namespace nr {

// On the root of a level tile template, with a Button whose click calls Select.
class LevelTile : public Component {
  NR_COMPONENT(LevelTile, Component)
 public:
  NR_FIELD(Ref<Text>, title_text, "shows the level's title");
  NR_FIELD(Ref<Text>, description_text, "shows the level's short description");
  NR_FIELD(Ref<Image>, preview_image, "shows the level's preview picture");
  NR_FIELD(EventHandlers, on_selected, "called with the level number when the tile is picked"){"on_selected",
                                                                                                ArgKind::integer};

  static void reflect(TypeBuilder<LevelTile>& t);

  void fill(std::string title, std::string description, Sprite preview, std::string scene_name, int level_number,
            std::string long_description);
  void Select();
  void Open();

  const std::string& title() const { return title_; }
  const std::string& description() const { return description_; }
  const Sprite& preview() const { return preview_; }
  const std::string& scene_name() const { return scene_name_; }
  int level_number() const { return level_number_; }
  const std::string& long_description() const { return long_description_; }

 private:
  std::string title_, description_, scene_name_, long_description_;
  Sprite preview_;
  int level_number_ = 0;
};

}  // namespace nr
