// Component: enabling, and the delayed calls and sequences a component owns.
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/type_info.h"
#include "engine/sequence/sequence.h"

namespace nr {

[[noreturn]] void throw_empty_reference(const char* type_name, const void* ref) {
  throw SceneError(std::string("empty reference to ") + type_name, ref);
}

// The liveness id is held for the component's whole lifetime; the destructor gives it back as its
// last step.
Component::Component() : id_(Liveness::allocate()) {}
Component::~Component() {
  // Sequences still listed (a component freed without being destroyed through the world) stop
  // pointing back at it.
  for (SequenceState* s = sequences_; s;) {
    // next is read before the links are cleared, or the walk would stop after the first sequence.
    SequenceState* next = s->next_owned;
    s->owner = nullptr;
    s->prev_owned = s->next_owned = nullptr;
    s = next;
  }
  Liveness::release(id_);
}

World& Component::world() const { return object_->world(); }
const Time& Component::time() const { return object_->world().time(); }
const std::string& Component::type_name() const { return type().name; }

void Component::set_enabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  // The flag is kept in any case, but the world is told only when the component sits on an object
  // that is active in the hierarchy.
  if (!object_ || !object_->active_in_hierarchy()) return;
  if (e)
    world().enable_component(*this);
  else
    world().disable_component(*this);
}

// enabled_live_ is tested first, so object_ is not touched while it is false.
bool Component::is_active_and_enabled() const { return enabled_live_ && object_->active_in_hierarchy(); }

// The operation is looked up now, so an unknown name, or one that takes an argument, is logged
// here and nothing is scheduled.
void Component::invoke(std::string_view operation, float seconds) {
  const OpInfo* op = type().find_op(operation);
  if (!op || op->arg != ArgKind::none) {
    log::error("Trying to invoke {} on {} ({}): no such operation without arguments", operation, object_->path(),
               type().name);
    return;
  }
  World& w = world();
  // The due time is absolute, on the clock's time rather than its unscaled_time: 1.5 seconds asked
  // for at 12.0 falls due at 13.5.
  w.delayed_calls().schedule(*this, Name(operation), op, w.time().time + double(seconds));
}

void Component::cancel_invoke(std::string_view operation) { world().delayed_calls().cancel(*this, Name(operation)); }
void Component::cancel_all_invokes() { world().delayed_calls().cancel(*this, Name()); }
bool Component::is_invoking(std::string_view operation) const {
  return world().delayed_calls().pending(*this, Name(operation));
}

SequenceHandle Component::start_sequence(std::string_view name, Sequence seq) {
  // Only the object's state counts here; a disabled component on an active object can still start
  // a sequence. A refusal returns an empty handle.
  if (!object_->active_in_hierarchy()) {
    log::error("Sequence '{}' couldn't be started because {} is inactive", name, object_->path());
    return {};
  }
  return world().sequences().start(*this, Name(name), std::move(seq));
}

void Component::stop_sequence(std::string_view name) {
  if (name.empty()) return;
  world().sequences().stop(*this, Name(name));
}
void Component::stop_all_sequences() { world().sequences().stop_all(*this); }
int Component::running_sequences(std::string_view name) const {
  return world().sequences().running_count(*this, Name(name));
}

}  // namespace nr
