/*
 * Folds a world into one 64-bit number by feeding its parts, in a fixed order, through a running
 * FNV-1a hash. Order counts: the same objects or components in another sequence give another hash.
 */
#include "engine/replay/state_hash.h"

#include <bit>
#include <cstring>
#include <limits>
#include <string>

#include "engine/core/world.h"
#include "engine/random/random.h"
#include "engine/reflect/type_info.h"
#include "engine/scene/scene_manager.h"

namespace nr {

void StateHasher::add(std::string_view bytes) {
  for (unsigned char c : bytes) {
    h_ ^= c;
    h_ *= 1099511628211ull;
  }
  // The length ends the piece, so "ab"+"c" and "a"+"bc" differ.
  add_raw(bytes.size());
}

void StateHasher::add(uint64_t v) { add_raw(v); }

// -0 and 0 are the same place; every NaN is one value.
void StateHasher::add(double v) {
  if (v == 0) v = 0;
  if (v != v) v = std::numeric_limits<double>::quiet_NaN();
  add_raw(std::bit_cast<uint64_t>(v));
}

// Takes the lowest byte first by shifting, so the machine's byte order does not matter.
void StateHasher::add_raw(uint64_t v) {
  for (int i = 0; i < 8; ++i) {
    h_ ^= (v >> (8 * i)) & 0xff;
    h_ *= 1099511628211ull;
  }
}

uint64_t state_hash(World& world) {
  StateHasher h;
  h.add(world.scenes().active_name());
  // The casts choose the overload: a bool or a signed integer would be ambiguous between uint64_t
  // and double.
  h.add(uint64_t(world.time().frame_count));
  h.add(double(world.time().time));
  h.add(world.random().position());
  std::string text;
  for (size_t i = 0; i < world.root_count(); ++i)
    world.root(i)->walk([&](GameObject& o) {
      h.add(o.name());
      h.add(uint64_t(o.active_self()));
      const Transform& t = o.transform();
      const Vec3 p = t.local_position(), s = t.local_scale();
      const Quat q = t.local_rotation();
      for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z}) h.add(double(f));
      for (const auto& c : o.components()) {
        h.add(c->type().name);
        h.add(uint64_t(c->enabled()));
        // Climbs from the component's own type through its bases, so inherited fields are hashed
        // too.
        for (const TypeInfo* type = &c->type(); type; type = type->base)
          for (const FieldInfo& f : type->fields) {
            text = f.codec->save(f.in(static_cast<const void*>(c.get()))).dump();
            h.add(text);
          }
      }
      return true;
    });
  return h.value();
}

}  // namespace nr
