// Field declarations: a component's (or record's) designer-set field is declared once, beside
// the members, with its data name, whether scene data must set it, and a one-line note for
// designers. The loader, the checker, the state dump, the inspector and the error reports all
// read that one declaration.
//
//   class Timer : public GameElements {
//     NR_COMPONENT(Timer, GameElements)
//    public:
//     NR_FIELD(float, TotalTime, "seconds on the countdown when the level starts") = 0;
//     NR_REQUIRED(Ref<Text>, timerText, "the countdown in play");
//    private:
//     NR_FIELD_AS("fontSize", int, font_size_, "text height in reference pixels") = 14;
//   };
//
// NR_FIELD and NR_REQUIRED use the member's own name as the data name; the _AS forms give the
// data name separately (engine widgets keep private members behind camelCase keys). NR_FIELD_N
// declares an array the component indexes by position and the least number of entries it needs:
//
//     NR_FIELD_N(std::vector<Ref<GameObject>>, Medals, 3, "first, second and third medal");
//
// Each macro ends in the member's declarator, so a default follows as in a plain declaration. A
// type with a comma in it needs an alias. Declared fields come before any that reflect() adds, base class
// first. At most kMaxFields fields a class.
#pragma once

#include <utility>

namespace nr {

enum class Need { optional, required };

namespace field_decl {
inline constexpr int kMaxFields = 240;
// Counting by overload rank: each declaration adds an overload taking Rank<N+1>; a call with
// Rank<kMaxFields> picks the highest declared so far.
template <int N>
struct Rank : Rank<N - 1> {};
template <>
struct Rank<0> {};
template <int N>
struct Count {
  static constexpr int value = N;
};
template <int N>
struct Slot {};
template <class T>
concept Sized = requires(const T& v) { v.size(); };

// Visits a class's own declared fields in declaration order (not its base's).
struct Access {
  template <class T>
  static constexpr bool declares = requires { T::nr_field_count(Rank<0>{}); };
  template <class T>
  static constexpr int count() {
    return decltype(T::nr_field_count(Rank<kMaxFields>{}))::value;
  }
  template <class T, class Sink>
  static void visit(Sink& sink) {
    if constexpr (count<T>() > 0) {
      [&]<int... I>(std::integer_sequence<int, I...>) {
        (T::nr_field_decl(Slot<I>{}, sink), ...);
      }(std::make_integer_sequence<int, count<T>()>{});
    }
  }
};
}  // namespace field_decl

}  // namespace nr

// Opens a class's field list; NR_COMPONENT and NR_RECORD include it.
#define NR_FIELD_LIST(T)                                                            \
  using NrSelf = T;                                                                 \
  static ::nr::field_decl::Count<0> nr_field_count(::nr::field_decl::Rank<0>);      \
  friend struct ::nr::field_decl::Access;

#define NR_FIELD_DECL_(key, need, Type, member, min_size, note)                                    \
  static constexpr int nr_fi_##member =                                                            \
      decltype(nr_field_count(::nr::field_decl::Rank<::nr::field_decl::kMaxFields>{}))::value;     \
  static ::nr::field_decl::Count<nr_fi_##member + 1> nr_field_count(                               \
      ::nr::field_decl::Rank<nr_fi_##member + 1>);                                                 \
  template <class NrSink>                                                                          \
  static void nr_field_decl(::nr::field_decl::Slot<nr_fi_##member>, NrSink& sink) {                \
    static_assert(min_size == 0 || ::nr::field_decl::Sized<Type>, "a least size is for arrays");   \
    sink.field(key, &NrSelf::member, ::nr::Need::need, note, min_size);                            \
  }                                                                                                \
  Type member

#define NR_FIELD(Type, member, note) NR_FIELD_DECL_(#member, optional, Type, member, 0, note)
#define NR_REQUIRED(Type, member, note) NR_FIELD_DECL_(#member, required, Type, member, 0, note)
#define NR_FIELD_AS(key, Type, member, note) NR_FIELD_DECL_(key, optional, Type, member, 0, note)
#define NR_REQUIRED_AS(key, Type, member, note) NR_FIELD_DECL_(key, required, Type, member, 0, note)
// An array the component indexes by position: `--check` reports one with fewer than `n` entries,
// and each of its first `n` entries whose reference is not set.
#define NR_FIELD_N(Type, member, n, note) NR_FIELD_DECL_(#member, optional, Type, member, n, note)

// Opens a record's field list (a plain struct read from scene data or a JSON document).
#define NR_RECORD(T) NR_FIELD_LIST(T)
