// Sprite names and how scene data gives them.
#include "engine/ui/sprite.h"

namespace nr {

// Checks picture names and loads or saves them as scene data; a refused value leaves the sprite as
// it was.
bool Sprite::valid_name(std::string_view name) {
  if (name.size() > 256) return false;
  // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed, and be
  // refused.
  for (char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  return true;
}

void FieldTraits<Sprite>::load(Sprite& v, const JsonValue& j, LoadContext& ctx) {
  if (j.is_null()) {
    v = Sprite();
    return;
  }
  if (!j.is_string()) return ctx.error(std::string("expected a picture name or null, got ") + j.kind_name());
  if (!Sprite::valid_name(j.as_string())) return ctx.error("a picture name must be printable and at most 256 bytes");
  v = Sprite(j.as_string());
}

JsonValue FieldTraits<Sprite>::save(const Sprite& v) {
  if (v.empty()) return nullptr;
  return v.name();
}

}  // namespace nr
