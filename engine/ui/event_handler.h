// EventHandler: one entry of a widget's handler list, as data: the target object, the component
// type on it, the operation by name and its argument. The type and operation are looked up by
// name once (when the scene loads, or at the first call for entries added by code); the target's
// component is found at load and kept.
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/reflect/op_arg.h"
#include "engine/reflect/type_info.h"

namespace nr {

class EventHandlers;

class EventHandler {
 public:
  EventHandler() = default;
  EventHandler(GameObject* target, std::string component, std::string operation, OpArg argument = {});

  // Designer-set. `argument` of kind none on an operation that takes the event's own value
  // (a slider's float) means "pass the event's value".
  Ref<GameObject> target;
  std::string component;
  std::string operation;
  OpArg argument;

  // Looks the type and operation up by name and checks the argument against the operation.
  // `event_value` is the kind of value the owning event passes (none for a click). Returns the
  // problem ("MainMenu has no operation \"Play\"") or an empty string.
  std::string resolve(ArgKind event_value);
  bool resolved() const { return op_ != nullptr; }
  const TypeInfo* type() const { return type_; }
  const OpInfo* op() const { return op_; }
  // True when the call passes the event's value rather than `argument`.
  bool takes_event_value() const { return event_value_; }

  // Problem texts shared by scene loading and resolution.
  static std::string unknown_operation(const TypeInfo& type, const std::string& op);
  static std::string call_name(const TypeInfo& type, const OpInfo& op);
  static std::string kind_with_article(ArgKind k);  // "an int", "a string"

 private:
  friend class EventHandlers;
  friend struct FieldTraits<EventHandlers>;

  void set_resolution(const TypeInfo* type, const OpInfo* op, bool event_value) {
    type_ = type;
    op_ = op;
    event_value_ = event_value;
  }

  const TypeInfo* type_ = nullptr;
  const OpInfo* op_ = nullptr;
  bool event_value_ = false;
  Ref<Component> component_;  // the target's component, found at load or at the first call
  bool warned_inactive_ = false;
};

}  // namespace nr
