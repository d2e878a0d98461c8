// Handler lists: loading them from scene data with every entry checked, copying them with
// templates, and calling them through the world's call boundary.
#include "engine/ui/event_handlers.h"

#include <cassert>
#include <cmath>
#include <exception>
#include <limits>

#include "engine/core/component.h"
#include "engine/core/scene_error.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/ref_codec.h"

namespace nr {

// Names an entry in problem texts by field and index, such as onClick[2] for the third click
// handler.
std::string EventHandlers::entry_label(size_t i) const { return std::string(field_) + "[" + std::to_string(i) + "]"; }

// The entry stays in the list even when the returned problem is not empty; invoke then resolves it
// again at each event and reports it while the problem lasts.
std::string EventHandlers::add(GameObject* target, std::string component, std::string operation, OpArg argument) {
  entries_.emplace_back(target, std::move(component), std::move(operation), std::move(argument));
  return entries_.back().resolve(event_value_);
}

// Runs the entries in list order. A broken entry is reported and passed over, so the ones after it
// still run. `value` is null for an event that carries none, such as a click.
void EventHandlers::invoke(Component& source, const char* step, const OpArg* value) {
  World& world = source.world();
  // The error is wrapped without being thrown, so reporting it does not leave the loop.
  auto broken = [&](size_t i, const std::string& why) {
    world.report(&source, step, std::make_exception_ptr(SceneError(entry_label(i) + ": " + why)));
  };
  // A handler may add entries to this very list; those wait for the next event.
  const size_t count = entries_.size();
  // `count` keeps out entries added during this event; the second test covers a handler that
  // shortens the list, where the old count would index past its end.
  for (size_t i = 0; i < count && i < entries_.size(); ++i) {
    EventHandler& e = entries_[i];
    GameObject* target = e.target.get();
    if (!target) {
      broken(i, e.target.was_set() ? "the target was destroyed" : "no target");
      continue;
    }
    // Entries loaded from a scene normally arrive resolved. This is for those whose lookup failed
    // so far, perhaps because a name was still wrong when they were added.
    if (!e.resolved()) {
      std::string problem = e.resolve(event_value_);
      if (!problem.empty()) {
        broken(i, problem);
        continue;
      }
    }
    Component* c = e.component_.get();
    // `target` is a public field and may have been pointed at another object since the component
    // was found, so the kept component counts only while it sits on the current target.
    if (!c || &c->object() != target) {
      c = target->get_component(*e.type_);
      if (!c) {
        broken(i, "the target " + target->path() + " has no " + e.type_->name);
        continue;
      }
      e.component_ = c;
    }
    // Passed over silently: a component that can't react or a target on its way out is not
    // reported as a broken entry.
    if (!c->can_react() || target->destroy_pending()) continue;
    if (!target->active_in_hierarchy()) {
      // Warns once per entry, so a button tapped again and again does not fill the log. The flag
      // is not cleared when the target becomes active again.
      if (!e.warned_inactive_) {
        e.warned_inactive_ = true;
        log::warn("{} ({}): {} skipped: its target {} is inactive", source.object().path(), source.type_name(),
                  entry_label(i), target->path());
      }
      continue;
    }
    // An entry takes the event's value only where the list's event passes one of that kind.
    assert(!e.event_value_ || (value && value->kind == e.op_->arg));
    // Needed besides the assert, which is compiled out under NDEBUG; without it a null `value`
    // would be dereferenced just below.
    if (e.event_value_ && (!value || value->kind != e.op_->arg)) {
      broken(i, "the event passed no value for " + EventHandler::call_name(*e.type_, *e.op_));
      continue;
    }
    // A copy: the operation may add entries to this very list, which would move `e`.
    const OpArg arg = e.event_value_ ? *value : e.argument;
    // Taken out of the entry for the same reason as the argument: the call must not read `e` once
    // the operation has started.
    const OpInfo* op = e.op_;
    world.guarded(c, step, [&] { op->call(*c, arg); });
  }
}

// Finds entries whose target was never set, including those loaded with an explicit null, which
// load_entry accepts. A target that was set and later destroyed is left to invoke.
void EventHandlers::check(std::vector<std::string>& problems) const {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (!entries_[i].target.was_set()) problems.push_back(entry_label(i) + ": no target");
}

// ---------------------------------------------------------------- scene data

namespace {

// Reads the JSON value by the kind the operation takes, not by how it is written: 3 becomes an int
// for an integer operation and a float for a number one. `e` must stay where it is until deferred
// references are settled, since an object argument is filled in through a pointer into it.
void load_argument(EventHandler& e, const OpInfo& op, const std::string& call, const JsonValue& a, LoadContext& ctx) {
  const std::string takes = call + " takes " + EventHandler::kind_with_article(op.arg) + ", got ";
  switch (op.arg) {
    case ArgKind::none:
      return ctx.error(call + " takes no argument");
    case ArgKind::boolean:
      if (!a.is_bool()) return ctx.error(takes + a.kind_name());
      e.argument = OpArg::of(a.as_bool());
      return;
    case ArgKind::integer: {
      // 3.0 passes as a whole number and 3.5 does not. NaN fails here too, as it never equals
      // itself; an infinity gets through and is stopped by the range test.
      if (!a.is_number() || std::floor(a.as_number()) != a.as_number()) return ctx.error(takes + a.kind_name());
      double d = a.as_number();
      // Must come before the cast, which is undefined outside the int range. A double holds both
      // int limits exactly, so the comparison is exact.
      if (d < double(std::numeric_limits<int>::min()) || d > double(std::numeric_limits<int>::max()))
        return ctx.error(call + ": whole number out of range");
      e.argument = OpArg::of(int(d));
      return;
    }
    case ArgKind::number: {
      if (!a.is_number()) return ctx.error(takes + a.kind_name());
      double d = a.as_number();
      // 1e39 is a finite double but would not fit the float the operation receives.
      if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max()))
        return ctx.error(call + ": number out of range");
      e.argument = OpArg::of(float(d));
      return;
    }
    case ArgKind::string:
      if (!a.is_string()) return ctx.error(takes + a.kind_name());
      e.argument = OpArg::of(a.as_string());
      return;
    case ArgKind::object: {
      e.argument = OpArg();
      // The kind is set even for null, so the operation gets an object argument that refers to
      // nothing, as opposed to no argument.
      e.argument.kind = ArgKind::object;
      if (a.is_null()) return;
      if (!a.is_string()) return ctx.error(call + " takes an object path or null, got " + a.kind_name());
      OpArg* slot = &e.argument;
      // The path is handed over to be resolved later; the object is stored when the callback runs,
      // and the empty text it returns means no problem.
      ctx.defer_ref(a.as_string(), [slot](GameObject& o) -> std::string {
        slot->object = &o;
        return {};
      });
      return;
    }
  }
}

}  // namespace

// Goes on after a problem, so one load can list several mistakes in an entry. The order matters:
// the operation is looked up on the type, and the argument is checked against the operation.
void EventHandlers::load_entry(EventHandler& e, const JsonValue& j, ArgKind event_value, LoadContext& ctx) {
  if (!j.is_object())
    return ctx.error(std::string("expected a handler {target, component, operation, argument}, got ") + j.kind_name());
  const JsonValue* target = nullptr;
  const JsonValue* component = nullptr;
  const JsonValue* operation = nullptr;
  const JsonValue* argument = nullptr;
  for (const auto& [key, v] : j.members()) {
    if (key == "target")
      target = &v;
    else if (key == "component")
      component = &v;
    else if (key == "operation")
      operation = &v;
    else if (key == "argument")
      argument = &v;
    else {
      // ctx.where is the path shown with an error, so each push needs its pop, or later errors
      // would be placed under the wrong key.
      ctx.where.push_back(key);
      ctx.error("unknown key (expected target, component, operation, argument)");
      ctx.where.pop_back();
    }
  }
  auto at = [&](const char* key, const std::string& what) {
    ctx.where.push_back(key);
    ctx.error(what);
    ctx.where.pop_back();
  };

  const TypeInfo* type = nullptr;
  if (!component || !component->is_string() || component->as_string().empty()) {
    at("component", "expected the component's type name");
  } else {
    e.component = component->as_string();
    type = TypeRegistry::find(e.component);
    if (!type) at("component", "unknown component type \"" + e.component + "\"");
  }

  const OpInfo* op = nullptr;
  if (!operation || !operation->is_string() || operation->as_string().empty()) {
    at("operation", "expected the operation's name");
  } else {
    e.operation = operation->as_string();
    // With an unknown type there is nothing to look the operation up on; its name is kept and no
    // second error is added.
    if (type) {
      op = type->find_op(e.operation);
      if (!op) at("operation", EventHandler::unknown_operation(*type, e.operation));
    }
  }

  // A written argument wins over the event's value. Without one, an operation taking a number is
  // fine on an event that passes a number, but is an error on a click.
  bool from_event = false;
  if (op) {
    const std::string call = EventHandler::call_name(*type, *op);
    if (argument) {
      ctx.where.push_back("argument");
      load_argument(e, *op, call, *argument, ctx);
      ctx.where.pop_back();
    } else if (op->arg != ArgKind::none) {
      if (op->arg == event_value)
        from_event = true;
      else
        at("argument", call + " needs " + EventHandler::kind_with_article(op->arg) + " argument");
    }
    // Stores the lookup so that invoke need not repeat it by name. When the type or operation was
    // not found this is not reached, and the entry stays unresolved.
    e.set_resolution(type, op, from_event);
  }

  // Leaving the key out is an error, while an explicit null is accepted and leaves the target
  // unset.
  if (!target) {
    at("target", "expected the target object's path, or null");
  } else if (target->is_string()) {
    EventHandler* slot = &e;
    ctx.where.push_back("target");
    // Captures pointers by value because it may run after this function has returned; `slot`
    // relies on the entries not moving. `type` may be null, and then only the target is set.
    ctx.defer_ref(target->as_string(), [slot, type](GameObject& o) -> std::string {
      slot->target = &o;
      if (!type) return {};
      Component* c = o.get_component(*type);
      if (!c) return "has no " + type->name;
      slot->component_ = c;
      return {};
    });
    ctx.where.pop_back();
  } else if (!target->is_null()) {
    at("target", std::string("expected the target object's path, or null, got ") + target->kind_name());
  }
}

// Replaces the entries but keeps the list's own event kind, which decides whether an entry may
// leave its argument out. Anything but an array leaves the old entries as they were.
void FieldTraits<EventHandlers>::load(EventHandlers& v, const JsonValue& j, LoadContext& ctx) {
  if (!j.is_array()) return ctx.error(std::string("expected an array of handlers, got ") + j.kind_name());
  v.entries_.clear();
  // Entries never move after this, so deferred references may point into them.
  v.entries_.resize(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    ctx.where.push_back("[" + std::to_string(i) + "]");
    EventHandlers::load_entry(v.entries_[i], j[i], v.event_value_, ctx);
    ctx.where.pop_back();
  }
}

JsonValue FieldTraits<EventHandlers>::save(const EventHandlers& v) {
  JsonValue a = JsonValue::array();
  for (const EventHandler& e : v.entries_) {
    JsonValue o = JsonValue::object();
    o.set("target", FieldTraits<Ref<GameObject>>::save(e.target));
    o.set("component", e.component);
    o.set("operation", e.operation);
    switch (e.argument.kind) {
      // No key is written, which load_entry reads back as no argument or, where the operation
      // takes it, as the event's value.
      case ArgKind::none:
        break;
      case ArgKind::boolean:
        o.set("argument", e.argument.b);
        break;
      case ArgKind::integer:
        o.set("argument", e.argument.i);
        break;
      case ArgKind::number:
        o.set("argument", e.argument.f);
        break;
      case ArgKind::string:
        o.set("argument", e.argument.s);
        break;
      case ArgKind::object:
        o.set("argument", FieldTraits<Ref<GameObject>>::save(e.argument.object));
        break;
    }
    a.push_back(std::move(o));
  }
  return a;
}

// The plain assignment also brings over the resolved type and operation, so a copy needs no new
// lookup. The references in it still point where the source's did, and each is then passed through
// `ctx`.
void FieldTraits<EventHandlers>::copy(EventHandlers& d, const EventHandlers& s, CopyContext& ctx) {
  d.entries_ = s.entries_;
  for (EventHandler& e : d.entries_) {
    // Source and destination are the same field here, so a temporary holds the old reference while
    // the field is rewritten.
    FieldTraits<Ref<GameObject>>::copy(e.target, Ref<GameObject>(e.target), ctx);
    FieldTraits<Ref<GameObject>>::copy(e.argument.object, Ref<GameObject>(e.argument.object), ctx);
    FieldTraits<Ref<Component>>::copy(e.component_, Ref<Component>(e.component_), ctx);
    // A copy may have a different target, so it gets a warning of its own.
    e.warned_inactive_ = false;
  }
}

void FieldTraits<EventHandlers>::visit(const EventHandlers& v, RefVisitor& vis) {
  for (const EventHandler& e : v.entries_) {
    // A target is reported even when it was never set, as an entry can't run without one. An
    // object argument is reported only when set, because null is a valid value for it.
    vis.reference(e.target.was_set(), bool(e.target));
    if (e.argument.kind == ArgKind::object && e.argument.object.was_set()) vis.reference(true, bool(e.argument.object));
  }
}

}  // namespace nr
