// The run-time error of bad data or a reference that has become empty. The engine catches it at
// the boundary of the call it is running (a lifecycle step, a reaction, a button, a delayed call,
// a sequence step), logs it once with the object path, component and field, and goes on.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace nr {

class SceneError : public std::runtime_error {
 public:
  // `subject`: the reference or array whose use failed, so that the report can name the field
  // that holds it ("Medals[2]"); null when the error is not about one.
  explicit SceneError(const std::string& what, const void* subject = nullptr)
      : std::runtime_error(what), subject_(subject) {}
  const void* subject() const { return subject_; }

 private:
  const void* subject_;
};

[[noreturn]] void throw_scene_error(const std::string& what);
[[noreturn]] void throw_scene_error_about(const void* subject, const std::string& what);

// Checked element access for arrays filled from data or the store.
template <class V>
auto& at(V& v, long long i) {
  if (i < 0 || static_cast<unsigned long long>(i) >= v.size())
    throw_scene_error_about(&v, "index " + std::to_string(i) + " out of range (size " + std::to_string(v.size()) + ")");
  return v[static_cast<size_t>(i)];
}

// Whole-number division that raises a scene error instead of undefined behaviour.
inline int checked_div(int a, int b) {
  if (b == 0) throw_scene_error("division by zero");
  if (b == -1 && a == INT32_MIN) throw_scene_error("division overflow");
  return a / b;
}

}  // namespace nr
