// Field codecs: how one C++ field type is read from scene data, written to a state dump, copied
// (with references remapped) and checked for empty references. FieldTraits<V> is specialised per
// type; records (plain structs with a static reflect) and vectors compose the others.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/json/json_value.h"
#include "engine/math/color.h"
#include "engine/math/quat.h"
#include "engine/math/vec3.h"

namespace nr {

class GameObject;
class Component;

// Where a value is being read from, and where its problems go.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  // Adds a problem at the current location (file, object path, component, field).
  virtual void error(const std::string& what) = 0;
  // Asks for a path to be resolved once every object of the file exists. `bind` receives the
  // object found there (a path that points nowhere is an error of its own) and returns a problem
  // with it, or an empty string.
  virtual void defer_ref(const std::string& path, std::function<std::string(GameObject&)> bind) = 0;
  // Unknown keys are errors in scene data; records fetched from outside skip them.
  bool strict = true;
  // The field being read, for messages ("timer", "panels[3]").
  std::vector<std::string> where;
};

// Maps an original's objects and components to their copies while a tree is copied.
class CopyContext {
 public:
  virtual ~CopyContext() = default;
  virtual GameObject* map(GameObject* original) = 0;
  virtual Component* map(Component* original) = 0;
};

// Visits every reference a field holds, to name the empty ones.
class RefVisitor {
 public:
  virtual ~RefVisitor() = default;
  // `was_set`: data gave a target; `alive`: it still exists.
  virtual void reference(bool was_set, bool alive) = 0;
};

// "line 12: 9223372036854775808 is out of range (-2147483648 to 2147483647)".
std::string number_out_of_range(const JsonValue& j, const std::string& lo, const std::string& hi);

template <class V, class Enable = void>
struct FieldTraits;  // specialised below and in the modules that add field types

struct FieldCodec {
  std::string (*type_name)();
  void (*load)(void* v, const JsonValue& j, LoadContext& ctx);
  JsonValue (*save)(const void* v);
  void (*copy)(void* dst, const void* src, CopyContext& ctx);
  void (*visit)(const void* v, RefVisitor& vis);
  // Arrays: the number of entries (-1 for a value that is not an array), and the references of
  // entry i.
  long (*count)(const void* v);
  void (*visit_at)(const void* v, size_t i, RefVisitor& vis);
  // Whether `addr` is the value itself or lies inside it; appends the way in ("[2]",
  // ".m_AudioSource") to `path`, so an error raised by a reference can name exactly that one.
  bool (*locate)(const void* v, const void* addr, std::string& path);
};

// A value locates an address that lies within its own bytes; arrays and records go deeper.
template <class V>
bool locate_within(const V& v, const void* addr, std::string&) {
  const auto b = reinterpret_cast<std::uintptr_t>(&v);
  const auto a = reinterpret_cast<std::uintptr_t>(addr);
  return a >= b && a < b + sizeof(V);
}

template <class V>
struct IsArray : std::false_type {};
template <class V>
struct IsArray<std::vector<V>> : std::true_type {};

template <class V>
const FieldCodec* codec_for() {
  using T = FieldTraits<V>;
  static const FieldCodec c{
      &T::type_name,
      [](void* v, const JsonValue& j, LoadContext& ctx) { T::load(*static_cast<V*>(v), j, ctx); },
      [](const void* v) { return T::save(*static_cast<const V*>(v)); },
      [](void* d, const void* s, CopyContext& ctx) { T::copy(*static_cast<V*>(d), *static_cast<const V*>(s), ctx); },
      [](const void* v, RefVisitor& vis) { T::visit(*static_cast<const V*>(v), vis); },
      [](const void* v) -> long {
        if constexpr (IsArray<V>::value)
          return long(static_cast<const V*>(v)->size());
        else
          return -1;
      },
      [](const void* v, size_t i, RefVisitor& vis) {
        if constexpr (IsArray<V>::value) {
          const V& a = *static_cast<const V*>(v);
          if (i < a.size()) FieldTraits<typename V::value_type>::visit(a[i], vis);
        }
      },
      [](const void* v, const void* addr, std::string& path) {
        if constexpr (requires { T::locate(*static_cast<const V*>(v), addr, path); })
          return T::locate(*static_cast<const V*>(v), addr, path);
        else
          return locate_within(*static_cast<const V*>(v), addr, path);
      }};
  return &c;
}

// Plain values copy as they are and hold no references.
template <class V>
struct PlainFieldTraits {
  static void copy(V& d, const V& s, CopyContext&) { d = s; }
  static void visit(const V&, RefVisitor&) {}
};

template <>
struct FieldTraits<bool> : PlainFieldTraits<bool> {
  static std::string type_name() { return "bool"; }
  static void load(bool& v, const JsonValue& j, LoadContext& ctx) {
    if (!j.is_bool()) return ctx.error(std::string("expected true or false, got ") + j.kind_name());
    v = j.as_bool();
  }
  static JsonValue save(const bool& v) { return v; }
};

template <class I>
struct FieldTraits<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> : PlainFieldTraits<I> {
  static std::string type_name() { return "int"; }
  static void load(I& v, const JsonValue& j, LoadContext& ctx) {
    if (!j.is_number() || std::floor(j.as_number()) != j.as_number())
      return ctx.error(std::string("expected a whole number, got ") + j.kind_name());
    // Exact: a 64-bit value is never rounded through a double on its way in.
    const double d = j.as_number();
    const bool exact = j.is_integer() || std::fabs(d) < 9007199254740992.0;
    const int64_t n = j.is_integer() ? j.as_int64() : exact ? int64_t(d) : 0;
    if (!exact || !std::in_range<I>(n))
      return ctx.error(number_out_of_range(j, std::to_string(std::numeric_limits<I>::min()), std::to_string(std::numeric_limits<I>::max())));
    v = I(n);
  }
  static JsonValue save(const I& v) { return JsonValue(int64_t(v)); }
};

template <class F>
struct FieldTraits<F, std::enable_if_t<std::is_floating_point_v<F>>> : PlainFieldTraits<F> {
  static std::string type_name() { return "float"; }
  static void load(F& v, const JsonValue& j, LoadContext& ctx) {
    if (!j.is_number()) return ctx.error(std::string("expected a number, got ") + j.kind_name());
    double d = j.as_number();
    if (!std::isfinite(d) || (sizeof(F) == 4 && std::fabs(d) > double(std::numeric_limits<float>::max())))
      return ctx.error(number_out_of_range(j, "-3.4e38", "3.4e38"));
    v = F(d);
  }
  static JsonValue save(const F& v) { return JsonValue(double(v)); }
};

template <>
struct FieldTraits<std::string> : PlainFieldTraits<std::string> {
  static std::string type_name() { return "string"; }
  static void load(std::string& v, const JsonValue& j, LoadContext& ctx) {
    if (!j.is_string()) return ctx.error(std::string("expected a string, got ") + j.kind_name());
    v = j.as_string();
  }
  static JsonValue save(const std::string& v) { return v; }
};

// Reads N finite numbers from an array into `out`.
bool load_numbers(const JsonValue& j, float* out, size_t n, LoadContext& ctx, const char* what);

template <>
struct FieldTraits<Vec3> : PlainFieldTraits<Vec3> {
  static std::string type_name() { return "vec3"; }
  static void load(Vec3& v, const JsonValue& j, LoadContext& ctx) {
    float f[3];
    if (load_numbers(j, f, 3, ctx, "[x, y, z]")) v = {f[0], f[1], f[2]};
  }
  static JsonValue save(const Vec3& v);
};

// Rotations read as Euler degrees [x, y, z] or a quaternion [x, y, z, w].
template <>
struct FieldTraits<Quat> : PlainFieldTraits<Quat> {
  static std::string type_name() { return "rotation"; }
  static void load(Quat& v, const JsonValue& j, LoadContext& ctx);
  static JsonValue save(const Quat& v);
};

// Colours read as [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldTraits<Color> : PlainFieldTraits<Color> {
  static std::string type_name() { return "color"; }
  static void load(Color& v, const JsonValue& j, LoadContext& ctx);
  static JsonValue save(const Color& v);
};

// Enums read as their whole-number value (names, where a module gives them, read as well).
// A module that names the values of an enum makes every other number a load error, unless it
// also declares `static constexpr bool open = true;`.
template <class E>
struct EnumNames {
  static const std::vector<std::pair<const char*, E>>* names() { return nullptr; }
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> : PlainFieldTraits<E> {
  static std::string type_name() { return "enum"; }
  static void load(E& v, const JsonValue& j, LoadContext& ctx) {
    if (j.is_string()) {
      if (auto* names = EnumNames<E>::names())
        for (auto& [n, e] : *names)
          if (j.as_string() == n) {
            v = e;
            return;
          }
      return ctx.error("unknown value \"" + j.as_string() + "\"");
    }
    if (!j.is_integer()) return ctx.error(std::string("expected a whole number, got ") + j.kind_name());
    using U = std::underlying_type_t<E>;
    const int64_t d = j.as_int64();
    // A number must be one of the values the enum names, as the code switches on them; an enum
    // that gives its other numbers a meaning of their own says so with `open`.
    auto* names = EnumNames<E>::names();
    if constexpr (requires { EnumNames<E>::open; })
      if (EnumNames<E>::open) names = nullptr;
    if (names) {
      std::string known;
      for (auto& [n, e] : *names) {
        if (int64_t(U(e)) == d) {
          v = e;
          return;
        }
        known.append(known.empty() ? "" : ", ").append(n).append(1, ' ').append(std::to_string(U(e)));
      }
      return ctx.error("unknown value " + j.dump() + " (the values are " + known + ")");
    }
    if (!std::in_range<U>(d))
      return ctx.error(number_out_of_range(j, std::to_string(std::numeric_limits<U>::min()), std::to_string(std::numeric_limits<U>::max())));
    v = E(U(d));
  }
  static JsonValue save(const E& v) {
    if (auto* names = EnumNames<E>::names())
      for (auto& [n, e] : *names)
        if (e == v) return JsonValue(n);
    return JsonValue(int(v));
  }
};

template <class V>
struct FieldTraits<std::vector<V>> {
  static std::string type_name() { return "array of " + FieldTraits<V>::type_name(); }
  static void load(std::vector<V>& v, const JsonValue& j, LoadContext& ctx) {
    if (!j.is_array()) return ctx.error(std::string("expected an array, got ") + j.kind_name());
    v.clear();
    // Elements never move after this, so deferred references may point into them.
    v.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      // Appended piece by piece: g++ 12 misreads "[" + std::string as an overlapping copy.
      std::string at(1, '[');
      at.append(std::to_string(i)).append(1, ']');
      ctx.where.push_back(std::move(at));
      FieldTraits<V>::load(v[i], j[i], ctx);
      ctx.where.pop_back();
    }
  }
  static JsonValue save(const std::vector<V>& v) {
    JsonValue a = JsonValue::array();
    for (const auto& e : v) a.push_back(FieldTraits<V>::save(e));
    return a;
  }
  static void copy(std::vector<V>& d, const std::vector<V>& s, CopyContext& ctx) {
    d.resize(s.size());
    for (size_t i = 0; i < s.size(); ++i) FieldTraits<V>::copy(d[i], s[i], ctx);
  }
  static void visit(const std::vector<V>& v, RefVisitor& vis) {
    for (const auto& e : v) FieldTraits<V>::visit(e, vis);
  }
  static bool locate(const std::vector<V>& v, const void* addr, std::string& path) {
    if (addr == &v) return true;
    for (size_t i = 0; i < v.size(); ++i) {
      std::string inner;
      bool found;
      if constexpr (requires { FieldTraits<V>::locate(v[i], addr, inner); })
        found = FieldTraits<V>::locate(v[i], addr, inner);
      else
        found = locate_within(v[i], addr, inner);
      if (found) {
        path.append(1, '[').append(std::to_string(i)).append(1, ']').append(inner);
        return true;
      }
    }
    return false;
  }
};

}  // namespace nr
