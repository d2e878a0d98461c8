// ClipRef: resolution through the library and the scene-data form.
#include "engine/audio/clip_ref.h"

#include "engine/audio/audio_library.h"

namespace nr {

ClipRef::ClipRef(std::shared_ptr<const AudioClip> clip) : clip_(std::move(clip)) {
  if (clip_) name_ = clip_->name();
}

const AudioClip* ClipRef::resolve(AudioLibrary& library) const {
  // Resolved once per library, a name with no clip included (it was logged then).
  if (library_ == library.serial() || (clip_ && library_ == 0)) return clip_.get();
  if (name_.empty()) return nullptr;
  clip_ = library.get(name_);
  library_ = library.serial();
  return clip_.get();
}

void FieldTraits<ClipRef>::load(ClipRef& v, const JsonValue& j, LoadContext& ctx) {
  if (j.is_null()) {
    v = ClipRef();
    return;
  }
  if (!j.is_string()) return ctx.error(std::string("expected an audio clip name or null, got ") + j.kind_name());
  if (!AudioLibrary::valid_name(j.as_string()))
    return ctx.error("\"" + j.as_string() + "\" is not an audio clip name (letters, digits, '_' and '-')");
  v = ClipRef(j.as_string());
}

JsonValue FieldTraits<ClipRef>::save(const ClipRef& v) {
  if (v.empty()) return nullptr;
  return v.name();
}

}  // namespace nr
