// One reflected field: its name, whether scene data must set it, its codec, and how to reach it
// inside its owner (a component or a record).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/reflect/field_codec.h"
#include "engine/reflect/field_decl.h"

namespace nr {

struct FieldInfo {
  std::string name;
  Need need = Need::optional;
  const FieldCodec* codec = nullptr;
  std::function<void*(void*)> address;
  const char* note = "";  // one line for designers, from the field declaration
  size_t entries = 0;     // the entries an indexed array needs at least (0: any number)
  size_t (*count)(const void* field) = nullptr;  // an array's entries; null for other types

  // The entries the field holds short of those it declares it needs (0 when enough).
  size_t missing_entries(const void* owner) const {
    const size_t has = count ? count(in(owner)) : 0;
    return has < entries ? entries - has : 0;
  }

  bool required() const { return need == Need::required; }
  void* in(void* owner) const { return address(owner); }
  const void* in(const void* owner) const { return address(const_cast<void*>(owner)); }
};

template <class V>
constexpr size_t (*entry_counter())(const void*) {
  if constexpr (requires(const V& v) { v.size(); })
    return [](const void* v) { return static_cast<const V*>(v)->size(); };
  else
    return nullptr;
}

// Reads an object's keys into the listed fields; unknown keys are errors when ctx.strict.
void load_fields(const std::vector<FieldInfo>& fields, void* owner, const JsonValue& j, LoadContext& ctx);
JsonValue save_fields(const std::vector<FieldInfo>& fields, const void* owner);
void copy_fields(const std::vector<FieldInfo>& fields, void* dst, const void* src, CopyContext& ctx);

}  // namespace nr
