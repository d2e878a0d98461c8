// TemplateRef: reading, writing and resolving a template name in scene data.
#include "engine/scene/template_ref.h"

#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/template_library.h"

namespace nr {

const GameObject* TemplateRef::get(World& world) const { return name.empty() ? nullptr : world.templates().get(name); }

void FieldTraits<TemplateRef>::load(TemplateRef& v, const JsonValue& j, LoadContext& ctx) {
  if (j.is_null()) {
    v.name.clear();
    return;
  }
  if (!j.is_string() || !SceneLoader::valid_name(j.as_string()))
    return ctx.error(std::string("expected a template name, got ") + j.kind_name());
  v.name = j.as_string();
}

}  // namespace nr
