// SceneLink: loading a scene from a button.
#include "kits/menukit/scene_link.h"

#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"

namespace nr {

NR_REGISTER_COMPONENT(SceneLink)

void SceneLink::reflect(TypeBuilder<SceneLink>& t) { t.op("Load", &SceneLink::Load); }

void SceneLink::Load(const std::string& scene) {
  if (AudioSource* s = sound.get(); s && click) s->play_one_shot(click);
  world().scenes().load(scene);
}

}  // namespace nr
