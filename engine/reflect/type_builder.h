// TypeBuilder<T>: what collects a component's fields (from the declarations beside its members,
// engine/reflect/field_decl.h) and its named operations (from its static reflect()).
// NR_REGISTER_COMPONENT(T) in the component's source builds the TypeInfo and registers the type
// by name for scene data.
//
//   void Timer::reflect(nr::TypeBuilder<Timer>& t) {
//     t.op("TimerAgain", &Timer::TimerAgain);
//   }
#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/component.h"
#include "engine/reflect/ref_codec.h"
#include "engine/reflect/record.h"
#include "engine/reflect/type_info.h"

namespace nr {

// Builds a component type's TypeInfo from its class. TypeBuilder turns member pointers into field
// entries and member functions into operations callable on a plain Component. build_type creates
// the TypeInfo, has reflect_chain fill it from the topmost base down, and adds the step bits from
// step_mask. The registration macro wraps this in static_type(), which builds once on first call,
// and defines a TypeRegistrar whose constructor makes that call and enters the type in the
// registry. A base's description is fetched through its own static_type(), so the order in which
// source files initialise does not matter.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class C, class V>
  TypeBuilder& field(std::string name, V C::*member, Need need = Need::optional, const char* note = "",
                     int min_size = 0) {
    static_assert(std::is_base_of_v<C, T>);
    info_.fields.push_back({std::move(name), need, codec_for<V>(),
                            [member](void* o) -> void* {
                              // The void* was made from a Component*, so it must go back to
                              // exactly that before the cast to T, which can then adjust the
                              // address if Component is not at the start of T. Passing a T* as the
                              // owner would break this.
                              return &(static_cast<T*>(static_cast<Component*>(o))->*member);
                            },
                            note, min_size});
    return *this;
  }

  // The parameter type selects the ArgKind, and the stored call reads just the matching OpArg
  // member without looking at `kind`. Callers must match OpInfo::arg: OpArg::of(5) given to a
  // float operation would pass 0, because only `i` was set.
  template <class C>
  TypeBuilder& op(std::string name, void (C::*f)()) {
    return add(std::move(name), ArgKind::none, [f](Component& c, const OpArg&) { (cast(c).*f)(); });
  }
  template <class C>
  TypeBuilder& op(std::string name, void (C::*f)(bool)) {
    return add(std::move(name), ArgKind::boolean, [f](Component& c, const OpArg& a) { (cast(c).*f)(a.b); });
  }
  template <class C>
  TypeBuilder& op(std::string name, void (C::*f)(int)) {
    return add(std::move(name), ArgKind::integer, [f](Component& c, const OpArg& a) { (cast(c).*f)(a.i); });
  }
  template <class C>
  TypeBuilder& op(std::string name, void (C::*f)(float)) {
    return add(std::move(name), ArgKind::number, [f](Component& c, const OpArg& a) { (cast(c).*f)(a.f); });
  }
  template <class C>
  TypeBuilder& op(std::string name, void (C::*f)(std::string)) {
    return add(std::move(name), ArgKind::string, [f](Component& c, const OpArg& a) { (cast(c).*f)(a.s); });
  }
  template <class C>
  TypeBuilder& op(std::string name, void (C::*f)(const std::string&)) {
    // The operation gets a reference into the caller's OpArg, so it must copy the string to keep
    // it after the call.
    return add(std::move(name), ArgKind::string, [f](Component& c, const OpArg& a) { (cast(c).*f)(a.s); });
  }
  template <class C>
  TypeBuilder& op(std::string name, void (C::*f)(GameObject*)) {
    // get() gives null when the object has been destroyed, so the operation must be ready for
    // null.
    return add(std::move(name), ArgKind::object,
               [f](Component& c, const OpArg& a) { (cast(c).*f)(a.object.get()); });
  }

 private:
  // Unchecked: the component must really be a T, so an operation may be called only on objects of
  // the type it was found in, or derived from it.
  static T& cast(Component& c) { return static_cast<T&>(c); }
  // Names are not compared with earlier ones. Base classes add first and find_op takes the first
  // match, so a name reused in a derived class resolves to the base's entry.
  TypeBuilder& add(std::string name, ArgKind k, std::function<void(Component&, const OpArg&)> fn) {
    info_.ops.push_back({std::move(name), k, std::move(fn)});
    return *this;
  }
  TypeInfo& info_;
};

template <class T>
void reflect_chain(TypeInfo& info) {
  if constexpr (!std::is_same_v<typename T::Base, Component>) reflect_chain<typename T::Base>(info);
  TypeBuilder<T> b(info);
  // T's own field list hides the base's counting functions, so this adds T's fields alone; the
  // base's came from the recursion above.
  field_decl::Access::visit<T>(b);
  // An inherited reflect() takes the base's builder type and does not accept this one, so a class
  // without its own does not add the base's operations twice.
  if constexpr (requires { T::reflect(b); }) T::reflect(b);
}

// The type of &T::update names the class that declares the hook. If Timer inherits an override
// from GameElements, the type is void (GameElements::*)(), which still differs from Component's,
// so the bit is set. The hooks must be public and not overloaded.
template <class T>
uint32_t step_mask() {
  uint32_t m = 0;
  if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) m |= kStepUpdate;
  if constexpr (!std::is_same_v<decltype(&T::fixed_update), void (Component::*)()>) m |= kStepFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::late_update), void (Component::*)()>) m |= kStepLateUpdate;
  return m;
}

template <class T>
const TypeInfo& build_type(const char* name) {
  auto* info = new TypeInfo;  // lives for the whole run, like the type itself
  info->name = name;
  if constexpr (!std::is_same_v<typename T::Base, Component>) info->base = &T::Base::static_type();
  if constexpr (!std::is_abstract_v<T>) info->create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
  // Inherited fields and operations are copied into this type's own lists, so look-ups need not
  // follow `base`.
  reflect_chain<T>(*info);
  info->steps = step_mask<T>();
  return *info;
}

template <class T>
struct TypeRegistrar {
  TypeRegistrar() { TypeRegistry::add(T::static_type()); }
};

}  // namespace nr

// In the component's source file, inside the component's namespace.
#define NR_REGISTER_COMPONENT(T)                                              \
  const ::nr::TypeInfo& T::static_type() {                                    \
    static const ::nr::TypeInfo& info = ::nr::build_type<T>(#T);              \
    return info;                                                              \
  }                                                                           \
  namespace {                                                                 \
  const ::nr::TypeRegistrar<T> nr_registrar_##T;                              \
  }
