// Scene data for references: a path from the scene root ("Canvas/Panels/Pause"), or null.
// A reference to a component names the object that carries it; the first component of the
// field's type on that object is taken.
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/reflect/field_codec.h"

namespace nr {

template <class T>
struct FieldTraits<Ref<T>> {
  static std::string type_name() { return std::string("reference to ") + T::static_type_name(); }
  static void load(Ref<T>& v, const JsonValue& j, LoadContext& ctx) {
    if (j.is_null()) {
      v.reset();
      return;
    }
    if (!j.is_string()) return ctx.error(std::string("expected a path or null, got ") + j.kind_name());
    Ref<T>* slot = &v;
    ctx.defer_ref(j.as_string(), [slot](GameObject& o) -> std::string {
      if constexpr (std::is_same_v<T, GameObject>) {
        *slot = &o;
        return {};
      } else {
        T* c = o.get_component<T>();
        if (!c) return std::string("has no ") + T::static_type_name();
        *slot = c;
        return {};
      }
    });
  }
  static JsonValue save(const Ref<T>& v) {
    if (!v.was_set()) return nullptr;
    T* p = v.get();
    if (!p) return "<destroyed>";
    if constexpr (std::is_same_v<T, GameObject>)
      return p->path();
    else
      return p->object().path();
  }
  static void copy(Ref<T>& d, const Ref<T>& s, CopyContext& ctx) {
    T* p = s.get();
    if (!p) {
      d = s;
      return;
    }
    if constexpr (std::is_same_v<T, GameObject>)
      d = ctx.map(p);
    else
      d = static_cast<T*>(ctx.map(static_cast<Component*>(p)));
  }
  static void visit(const Ref<T>& v, RefVisitor& vis) { vis.reference(v.was_set(), bool(v)); }
};

}  // namespace nr
