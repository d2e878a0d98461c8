// Finds the active component of a type registered by name and calls one of its operations.
#include "game/services/named_call.h"

#include <cmath>
#include <string>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/type_info.h"

namespace nr::game {

// Finds a component by the name of its type and runs one of its operations, also chosen by name,
// with a single argument. The search goes through the root objects in order and stops at the first
// match that can react. A call repeats that search every time, so no component pointer is held
// between calls. The argument is then converted if its kind differs, and the operation runs
// through the world's guarded step.
Component* find_active_component(World& world, std::string_view type_name) {
  const TypeInfo* type = TypeRegistry::find(type_name);
  if (!type) return nullptr;
  Component* found = nullptr;
  for (size_t i = 0; i < world.root_count() && !found; ++i)
    world.root(i)->walk(
        [&](GameObject& o) {
          if (found || !o.active_in_hierarchy()) return false;
          for (auto& c : o.components())
            if (c->type().is_a(*type) && c->can_react()) {
              found = c.get();
              return false;
            }
          return true;
        },
        false);
  return found;
}

bool call_named_op(World& world, std::string_view type_name, std::string_view operation, const OpArg& arg) {
  Component* c = find_active_component(world, type_name);
  if (!c) return false;
  const OpInfo* op = c->type().find_op(operation);
  if (!op) {
    log::warn("{} has no operation {}", type_name, operation);
    return false;
  }
  OpArg a = arg;
  if (op->arg != a.kind) {
    if (op->arg == ArgKind::integer && a.kind == ArgKind::number) {
      // Rounds to the nearest whole number, halves away from zero: 2.5 becomes 3 and -2.5 becomes
      // -3.
      a = OpArg::of(int(std::lround(a.f)));
    } else if (op->arg == ArgKind::number && a.kind == ArgKind::integer) {
      a = OpArg::of(float(a.i));
    } else {
      log::warn("{}.{} takes {}, not {}", type_name, operation, arg_kind_name(op->arg), arg_kind_name(a.kind));
      return false;
    }
  }
  const std::string step = std::string(type_name) + "." + std::string(operation);
  return world.guarded(c, step.c_str(), [&] { op->call(*c, a); });
}

}  // namespace nr::game
