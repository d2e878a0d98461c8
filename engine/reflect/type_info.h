// Reflection of component types: name, base, factory, designer-set fields (base fields first)
// and the operations reachable by name (buttons, delayed calls, scene wiring, session scripts).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/field_info.h"
#include "engine/reflect/op_arg.h"

namespace nr {

class Component;

struct OpInfo {
  std::string name;
  ArgKind arg = ArgKind::none;
  std::function<void(Component&, const OpArg&)> call;
};

// Which per-step hooks a type overrides, so the world lists it only where it does work.
enum StepBits : uint32_t {
  kStepUpdate = 1u << 0,
  kStepFixedUpdate = 1u << 1,
  kStepLateUpdate = 1u << 2,
};

struct TypeInfo {
  std::string name;
  const TypeInfo* base = nullptr;
  std::unique_ptr<Component> (*create)() = nullptr;  // null for abstract bases
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;
  uint32_t steps = 0;

  const FieldInfo* find_field(std::string_view n) const;
  const OpInfo* find_op(std::string_view n) const;
  bool is_a(const TypeInfo& other) const;
};

class TypeRegistry {
 public:
  static void add(const TypeInfo& t);
  static const TypeInfo* find(std::string_view name);
  static std::vector<const TypeInfo*> all();
};

}  // namespace nr
