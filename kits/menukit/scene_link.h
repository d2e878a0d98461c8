// SceneLink: a menu button's way to another scene by name, with the menu's click.
#pragma once

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/reflect/ref_codec.h"
#include "engine/reflect/type_builder.h"

namespace nr {

// On a menu's object; bind a button to Load with the scene's name.
class SceneLink : public Component {
  NR_COMPONENT(SceneLink, Component)
 public:
  NR_FIELD(Ref<AudioSource>, sound, "plays the click");
  NR_FIELD(ClipRef, click, "the click");

  static void reflect(TypeBuilder<SceneLink>& t);
  void Load(const std::string& scene);
};

}  // namespace nr
