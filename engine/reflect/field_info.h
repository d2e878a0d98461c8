// One reflected field: its name, whether scene data must set it, its codec, and how to reach it
// inside its owner (a component or a record).
#pragma once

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
  std::function<void*(void*)> address;  // owner pointer (Component* or record*) -> field
  const char* note = "";  // one line for designers, from the field declaration
  int min_size = 0;       // an array the component indexes by position needs at least this many entries

  bool required() const { return need == Need::required; }
  void* in(void* owner) const { return address(owner); }
  const void* in(const void* owner) const { return address(const_cast<void*>(owner)); }
};

// Reads an object's keys into the listed fields; unknown keys are errors when ctx.strict.
void load_fields(const std::vector<FieldInfo>& fields, void* owner, const JsonValue& j, LoadContext& ctx);
JsonValue save_fields(const std::vector<FieldInfo>& fields, const void* owner);
void copy_fields(const std::vector<FieldInfo>& fields, void* dst, const void* src, CopyContext& ctx);
// Finds the field (and the entry within it) that holds `addr`: "Medals[2]", "_AudioSources[0].m_AudioSource".
bool locate_field(const std::vector<FieldInfo>& fields, const void* owner, const void* addr, std::string& path);

}  // namespace nr
