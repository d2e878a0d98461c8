// Process-wide values a session script may set and expect by name (the level chosen on the map,
// the car chosen in the garage, ...). The components that own them register them here.
#pragma once

#include <utility>

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/json/json_value.h"

namespace nr {

class SessionGlobals {
 public:
  struct Entry {
    std::function<JsonValue()> get;
    std::function<bool(const JsonValue&)> set;  // false: the value has the wrong type
  };
  static void add(std::string name, Entry e);
  static const Entry* find(std::string_view name);
  static JsonValue dump();

  // Registers an int, float, bool or string variable.
  template <class V>
  static void add_variable(std::string name, V* v);
};

template <class V>
void SessionGlobals::add_variable(std::string name, V* v) {
  add(std::move(name), Entry{[v] { return JsonValue(*v); }, [v](const JsonValue& j) {
                               if constexpr (std::is_same_v<V, bool>) {
                                 if (!j.is_bool()) return false;
                                 *v = j.as_bool();
                               } else if constexpr (std::is_integral_v<V>) {
                                 // A number the variable cannot hold is refused, not wrapped.
                                 if (!j.is_integer() || !std::in_range<V>(j.as_int64())) return false;
                                 *v = V(j.as_int64());
                               } else if constexpr (std::is_floating_point_v<V>) {
                                 if (!j.is_number()) return false;
                                 *v = V(j.as_number());
                               } else {
                                 if (!j.is_string()) return false;
                                 *v = j.as_string();
                               }
                               return true;
                             }});
}

}  // namespace nr
