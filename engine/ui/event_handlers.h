// EventHandlers: a widget event's list of handlers as data (a button's "onClick", a slider's
// "onValueChanged"). Scene data:
//
//   "onClick": [{"target": "Canvas/Menu", "component": "MainMenu", "operation": "BtnEvents",
//                "argument": "Play"}]
//
// - "target" is a path (or null), "component" a type name, "operation" one of that type's named
//   operations; "argument" is read as the operation's argument kind: true/false, a whole number,
//   a number, a string, or an object path (or null). An operation without an argument takes
//   none. On an event that passes a value (a slider's float), an entry without "argument" whose
//   operation takes that kind receives the event's value.
// - Loading checks every entry: an unknown type or operation, a missing or wrong argument, a
//   target without that component are errors naming the entry ("onClick[1].operation").
// - Calling runs the entries in order, each through the world's call boundary. An entry whose
//   target is null or gone, or whose operation cannot be resolved, is skipped with an error
//   naming the widget's path; a target going away is skipped silently; a target on an inactive
//   object is skipped with a warning, as every reaction skips inactive objects.
#pragma once

#include <string>
#include <vector>

#include "engine/reflect/field_codec.h"
#include "engine/ui/event_handler.h"

namespace nr {

class Component;

class EventHandlers {
 public:
  // `field` names the list in messages ("onClick"); `event_value` is the kind of value the event
  // passes to its handlers (none for a click, number for a slider).
  explicit EventHandlers(const char* field, ArgKind event_value = ArgKind::none)
      : field_(field), event_value_(event_value) {}

  const char* field() const { return field_; }
  ArgKind event_value() const { return event_value_; }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const EventHandler& operator[](size_t i) const { return entries_[i]; }
  const std::vector<EventHandler>& entries() const { return entries_; }

  // Adds an entry from code, resolved at once; returns the problem, or an empty string (the
  // entry is added either way and is skipped with an error when called if it is broken).
  std::string add(GameObject* target, std::string component, std::string operation, OpArg argument = {});
  void clear() { entries_.clear(); }

  // Calls every entry in order. `source` is the widget whose event this is (its path names
  // broken entries); `step` names the call in error reports; `value` is the event's value when
  // it passes one.
  void invoke(Component& source, const char* step, const OpArg* value = nullptr);

  // The checker's view: entries left without a target ("onClick[0]: no target").
  void check(std::vector<std::string>& problems) const;

 private:
  friend struct FieldTraits<EventHandlers>;
  std::string entry_label(size_t i) const;
  static void load_entry(EventHandler& e, const JsonValue& j, ArgKind event_value, LoadContext& ctx);

  const char* field_;
  ArgKind event_value_;
  std::vector<EventHandler> entries_;
};

template <>
struct FieldTraits<EventHandlers> {
  static std::string type_name() { return "event handlers"; }
  static void load(EventHandlers& v, const JsonValue& j, LoadContext& ctx);
  static JsonValue save(const EventHandlers& v);
  static void copy(EventHandlers& d, const EventHandlers& s, CopyContext& ctx);
  static void visit(const EventHandlers& v, RefVisitor& vis);
};

}  // namespace nr
