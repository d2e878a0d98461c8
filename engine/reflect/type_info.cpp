// Look-ups in reflected types and the registry of component types by name.
#include "engine/reflect/type_info.h"

#include <map>

namespace nr {

// Answers look-ups by name within one type and across all registered types. The finders scan in
// order and return the first match or null, as a pointer into the TypeInfo's own vector, so that
// vector must not grow afterwards.
const FieldInfo* TypeInfo::find_field(std::string_view n) const {
  for (const FieldInfo& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const OpInfo* TypeInfo::find_op(std::string_view n) const {
  for (const OpInfo& o : ops)
    if (o.name == n) return &o;
  return nullptr;
}

// Compares addresses, which relies on one TypeInfo per type; a type is also itself.
bool TypeInfo::is_a(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

namespace {
// Built on first use, because registrars in other sources may run before this file's statics.
std::map<std::string, const TypeInfo*, std::less<>>& types() {
  static std::map<std::string, const TypeInfo*, std::less<>> m;
  return m;
}
}  // namespace

// Keeps the pointer, so `t` must outlive the registry; a repeated name replaces the earlier entry.
void TypeRegistry::add(const TypeInfo& t) { types()[t.name] = &t; }

const TypeInfo* TypeRegistry::find(std::string_view name) {
  auto it = types().find(name);
  return it == types().end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::all() {
  std::vector<const TypeInfo*> v;
  for (auto& [n, t] : types()) v.push_back(t);
  return v;
}

const char* arg_kind_name(ArgKind k) {
  switch (k) {
    case ArgKind::none: return "none";
    case ArgKind::boolean: return "bool";
    case ArgKind::integer: return "int";
    case ArgKind::number: return "float";
    case ArgKind::string: return "string";
    case ArgKind::object: return "object";
  }
  return "?";
}

}  // namespace nr
