// Resolving a handler entry by name against the target type's reflection.
#include "engine/ui/event_handler.h"

namespace nr {

// Only stores the names. Nothing is looked up until resolve() runs, so resolved() is false on a
// fresh entry.
EventHandler::EventHandler(GameObject* target_, std::string component_name, std::string operation_name, OpArg arg)
    : target(target_),
      component(std::move(component_name)),
      operation(std::move(operation_name)),
      argument(std::move(arg)) {}

// Names up to eight of the type's operations as a hint; the dots appear from the ninth on.
std::string EventHandler::unknown_operation(const TypeInfo& type, const std::string& op) {
  std::string s = type.name + " has no operation \"" + op + "\"";
  if (type.ops.empty()) return s + " (it has none)";
  s += " (it has ";
  for (size_t i = 0; i < type.ops.size() && i < 8; ++i) s += (i ? ", " : "") + type.ops[i].name;
  if (type.ops.size() > 8) s += ", ...";
  return s + ")";
}

std::string EventHandler::kind_with_article(ArgKind k) {
  std::string n = arg_kind_name(k);
  return (k == ArgKind::integer || k == ArgKind::object ? "an " : "a ") + n;
}

std::string EventHandler::call_name(const TypeInfo& type, const OpInfo& op) { return type.name + "." + op.name; }

// Clears the earlier result first, so a failed lookup leaves the entry unresolved and
// EventHandlers::invoke tries again at the next event.
std::string EventHandler::resolve(ArgKind event_value) {
  type_ = nullptr;
  op_ = nullptr;
  event_value_ = false;
  const TypeInfo* t = TypeRegistry::find(component);
  if (!t) return "unknown component type \"" + component + "\"";
  const OpInfo* o = t->find_op(operation);
  if (!o) return unknown_operation(*t, operation);
  bool from_event = false;
  // Kinds must match exactly; an integer is not converted for an operation that takes a number.
  // The one exception is an absent argument where the event's own kind fits: a number event
  // calling a number operation passes its value, while a click, which passes none, gets the
  // "needs" problem.
  if (o->arg != argument.kind) {
    if (argument.kind == ArgKind::none && o->arg == event_value)
      from_event = true;
    else if (argument.kind == ArgKind::none)
      return call_name(*t, *o) + " needs " + kind_with_article(o->arg) + " argument";
    else if (o->arg == ArgKind::none)
      return call_name(*t, *o) + " takes no argument";
    else
      return call_name(*t, *o) + " takes " + kind_with_article(o->arg) + ", got " + kind_with_article(argument.kind);
  }
  set_resolution(t, o, from_event);
  return {};
}

}  // namespace nr
