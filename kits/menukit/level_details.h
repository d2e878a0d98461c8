// LevelDetails: the menu's panel for the level last picked: its title, long description and
// preview, as the picked tile hands them over.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/reflect/ref_codec.h"
#include "engine/reflect/type_builder.h"

namespace nr {

class LevelTile;

// On the details panel of a level menu (one per scene; tiles find it themselves). Each widget is
// optional: a panel without a picture shows the texts only.
class LevelDetails : public Component {
  NR_COMPONENT(LevelDetails, Component)
 public:
  NR_FIELD(Ref<Text>, title_text, "shows the picked level's title");
  NR_FIELD(Ref<Text>, description_text, "shows the picked level's long description");
  NR_FIELD(Ref<Image>, preview_image, "shows the picked level's preview picture");

  static void reflect(TypeBuilder<LevelDetails>&) {}
  void show(const LevelTile& tile);
};

}  // namespace nr
