// TemplateRef: a designer field naming a template of data/templates ("AmmoBox"), resolved
// through the world's template library when a copy is made.
#pragma once

#include <string>

#include "engine/reflect/field_codec.h"

namespace nr {

class GameObject;
class World;

struct TemplateRef {
  std::string name;
  bool empty() const { return name.empty(); }
  // The template's root, or null (logged) when the library has no such template.
  const GameObject* get(World& world) const;
  bool operator==(const TemplateRef&) const = default;
};

template <>
struct FieldTraits<TemplateRef> : PlainFieldTraits<TemplateRef> {
  static std::string type_name() { return "template"; }
  static void load(TemplateRef& v, const JsonValue& j, LoadContext& ctx);
  static JsonValue save(const TemplateRef& v) { return v.name.empty() ? JsonValue() : JsonValue(v.name); }
};

}  // namespace nr
