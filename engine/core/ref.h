// Ref<T>: the checked handle every component holds to a scene object or another component.
// After its target is destroyed it reads as empty; dereferencing an empty handle raises a
// SceneError, which the engine catches at the boundary of the running call.
#pragma once

#include <cstddef>
#include <type_traits>

#include "engine/core/id.h"
#include "engine/core/scene_error.h"

namespace nr {

[[noreturn]] void throw_empty_reference(const char* type_name, const void* ref);

template <class T>
class Ref {
 public:
  using element_type = T;

  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p), id_(p ? p->id() : Id{}) {}
  Ref(T& p) : ptr_(&p), id_(p.id()) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : ptr_(o.raw_unchecked()), id_(o.id()) {}

  // The target, or nullptr when none was set or it has been destroyed.
  T* get() const { return Liveness::alive(id_) ? ptr_ : nullptr; }
  T* operator->() const { return &**this; }
  T& operator*() const {
    T* p = get();
    if (!p) throw_empty_reference(typeid_name(), this);
    return *p;
  }
  explicit operator bool() const { return get() != nullptr; }
  // True when data set a target, even if it has been destroyed since.
  bool was_set() const { return !id_.is_null(); }
  void reset() { *this = Ref(); }

  Id id() const { return id_; }
  T* raw_unchecked() const { return ptr_; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  static const char* typeid_name();
  T* ptr_ = nullptr;
  Id id_{};
};

template <class T>
const char* Ref<T>::typeid_name() {
  if constexpr (requires { T::static_type_name(); })
    return T::static_type_name();
  else
    return "object";
}

}  // namespace nr
