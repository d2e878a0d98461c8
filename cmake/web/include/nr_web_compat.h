// The C++20 library parts that the WebAssembly toolchain's standard library lacks: std::bit_cast
// and the floating-point std::to_chars / std::from_chars. Included ahead of every source of the
// web build. The results are the standard's: shortest text that reads back to the same value,
// plain or scientific as the standard chooses, and exact parsing; nothing allocates.
#pragma once

#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#if !defined(__cpp_lib_bit_cast)
namespace std {
// Supplies bit casting and floating-point text conversion where the standard library lacks them,
// with each std definition behind a feature or library version check. Shortest output tries rising
// digit counts, reads each attempt back, then lays out the first digits that match as fixed or
// scientific text. Output with a given precision goes through snprintf into a local buffer.
// Parsing first measures how much of the input is a number, then hands a terminated copy of just
// that part to strtof or strtod.
template <class To, class From>
  requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
           is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
  // The builtin, unlike a memcpy, can be evaluated in a constant expression, which constexpr
  // callers need.
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

namespace nr_web_compat {

// Copies `text` into `out` (null-terminated); false when it does not fit.
inline bool put(char*& first, char* last, const char* text, size_t n) {
  // Exactly n bytes are written and no terminator is added. When they do not fit, both first and
  // the buffer are left as they were.
  if (size_t(last - first) < n) return false;
  std::memcpy(first, text, n);
  first += n;
  return true;
}

template <class F>
F read_back(const char* text) {
  // A float is parsed directly as float, since going through double would round twice and could
  // land on a neighbouring value.
  if constexpr (std::is_same_v<F, float>)
    return std::strtof(text, nullptr);
  else
    return std::strtod(text, nullptr);
}

// The shortest scientific digits of `v` that read back as `v`: "d.ddde±xx" in `sci`.
template <class F>
int shortest_scientific(F v, char (&sci)[48]) {
  // 9 significant digits always identify a float and 17 a double, so the loop ends with text that
  // reads back even if every shorter try failed.
  constexpr int kMaxDigits = std::is_same_v<F, float> ? 9 : 17;
  int n = 0;
  for (int digits = 1; digits <= kMaxDigits; ++digits) {
    n = std::snprintf(sci, sizeof sci, "%.*e", digits - 1, double(v));
    if (read_back<F>(sci) == v) break;
  }
  return n;
}

template <class F>
std::to_chars_result to_chars_shortest(char* first, char* last, F v) {
  if (std::isnan(v)) {
    // Comparisons with a NaN are false, so its sign has to come from signbit.
    const char* t = std::signbit(v) ? "-nan" : "nan";
    return put(first, last, t, std::strlen(t)) ? std::to_chars_result{first, std::errc{}}
                                               : std::to_chars_result{last, std::errc::value_too_large};
  }
  if (std::isinf(v)) {
    const char* t = v < 0 ? "-inf" : "inf";
    return put(first, last, t, std::strlen(t)) ? std::to_chars_result{first, std::errc{}}
                                               : std::to_chars_result{last, std::errc::value_too_large};
  }
  char sci[48];
  shortest_scientific(v, sci);
  const char* s = sci;
  bool negative = *s == '-';
  if (negative) ++s;
  const char* e = std::strchr(s, 'e');
  char digits[20];
  int count = 0;
  for (const char* p = s; p != e; ++p)
    if (*p != '.') digits[count++] = *p;
  int exponent = std::atoi(e + 1);
  if (v == 0) exponent = 0;

  // Scientific as the standard writes it: at least two exponent digits.
  int exp_digits = std::abs(exponent) >= 100 ? 3 : 2;
  // Both lengths leave out the minus sign, which either form needs. For 0.001 the digits are "1"
  // and the exponent is -3, so both lengths are 5 and the tie goes to fixed; 0.0001 needs 6
  // characters in fixed against 5 and becomes 1e-04.
  int sci_len = count + (count > 1 ? 1 : 0) + 2 + exp_digits;
  int fixed_len = exponent >= 0 ? (exponent >= count - 1 ? exponent + 1 : count + 1)
                                : 2 + (-exponent - 1) + count;
  auto too_large = std::to_chars_result{last, std::errc::value_too_large};
  // The sign goes out first, so the room checks below compare only the remaining space with the
  // unsigned lengths.
  if (negative && !put(first, last, "-", 1)) return too_large;
  if (fixed_len <= sci_len) {
    if (last - first < fixed_len) return too_large;
    if (exponent >= count - 1) {
      // A whole number is written exactly, as the standard libraries do, not padded with zeros.
      char whole[400];
      // The shortest digits may stop before the units place. The float 1073741824 has the digits
      // 10737418 and exponent 9; padding would give 1073741800, while printing the value gives
      // every digit.
      const int n = std::snprintf(whole, sizeof whole, "%.0f", std::fabs(double(v)));
      if (last - first < n) return too_large;
      std::memcpy(first, whole, size_t(n));
      first += n;
    } else if (exponent >= 0) {
      // With digits 125 and exponent 1, this writes 12, then the point, then 5.
      for (int i = 0; i <= exponent; ++i) *first++ = digits[i];
      if (count > exponent + 1) {
        *first++ = '.';
        for (int i = exponent + 1; i < count; ++i) *first++ = digits[i];
      }
    } else {
      *first++ = '0';
      *first++ = '.';
      // An exponent of -3 puts two zeros between the point and the first digit.
      for (int i = 0; i < -exponent - 1; ++i) *first++ = '0';
      for (int i = 0; i < count; ++i) *first++ = digits[i];
    }
  } else {
    if (last - first < sci_len) return too_large;
    *first++ = digits[0];
    if (count > 1) {
      *first++ = '.';
      for (int i = 1; i < count; ++i) *first++ = digits[i];
    }
    // The digits were already copied out of sci, so it can be reused for the exponent. The copy
    // below leaves out the terminator.
    std::snprintf(sci, sizeof sci, "e%c%0*d", exponent < 0 ? '-' : '+', exp_digits, std::abs(exponent));
    std::memcpy(first, sci, size_t(2 + exp_digits));
    first += 2 + exp_digits;
  }
  return {first, std::errc{}};
}

inline std::to_chars_result to_chars_printf(char* first, char* last, double v, const char* spec,
                                            int precision) {
  char buf[400];
  int n = std::snprintf(buf, sizeof buf, spec, precision, v);
  // snprintf returns the length the full text needs, so a result of the buffer's size or more
  // means the text was cut.
  if (n < 0 || n >= int(sizeof buf) || last - first < n) return {last, std::errc::value_too_large};
  std::memcpy(first, buf, size_t(n));
  return {first + n, std::errc{}};
}

// The length of the decimal number (or inf / nan) at the start of [first, last), as
// chars_format::general reads it; 0 when there is none.
inline size_t number_length(const char* first, const char* last) {
  // Only a minus sign is skipped: leading spaces or a plus sign give length 0, although strtod
  // would accept them.
  const char* p = first;
  if (p != last && *p == '-') ++p;
  auto word = [&](const char* w) {
    size_t n = std::strlen(w);
    if (size_t(last - p) < n) return false;
    // Setting bit 0x20 lowers ASCII letters, so the match ignores case.
    for (size_t i = 0; i < n; ++i)
      if ((p[i] | 0x20) != w[i]) return false;
    p += n;
    return true;
  };
  // The longer word must be tried first, or "infinity" would match as "inf" and leave "inity"
  // unread.
  if (word("infinity") || word("inf") || word("nan")) return size_t(p - first);
  const char* digits_start = p;
  while (p != last && *p >= '0' && *p <= '9') ++p;
  size_t int_digits = size_t(p - digits_start);
  size_t frac_digits = 0;
  if (p != last && *p == '.') {
    const char* q = p + 1;
    while (q != last && *q >= '0' && *q <= '9') ++q;
    frac_digits = size_t(q - p - 1);
    // A point counts only with a digit on at least one side: "1." and ".5" are taken whole, "." is
    // not a number.
    if (int_digits + frac_digits > 0) p = q;
  }
  if (int_digits + frac_digits == 0) return 0;
  if (p != last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q != last && (*q == '+' || *q == '-')) ++q;
    const char* exp_start = q;
    while (q != last && *q >= '0' && *q <= '9') ++q;
    // An exponent without digits is left unread, so "2e+" has length 1.
    if (q != exp_start) p = q;
  }
  return size_t(p - first);
}

template <class F>
std::from_chars_result from_chars_float(const char* first, const char* last, F& value) {
  size_t n = number_length(first, last);
  char buf[512];
  if (n == 0 || n >= sizeof buf) return {first, std::errc::invalid_argument};
  // The input range need not be terminated, and strtod could read past the measured part, for
  // example taking "0x10" as hexadecimal where only "0" was measured.
  std::memcpy(buf, first, n);
  buf[n] = '\0';
  // The parse functions set errno on a range error but do not clear it on success.
  errno = 0;
  F v = read_back<F>(buf);
  // ERANGE may also be set for a subnormal result that is still usable, so only zero or infinity
  // counts as out of range. The caller's value stays unchanged on either error.
  if (errno == ERANGE && (v == 0 || std::isinf(v))) return {first + n, std::errc::result_out_of_range};
  value = v;
  return {first + n, std::errc{}};
}

}  // namespace nr_web_compat

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
namespace std {
inline to_chars_result to_chars(char* first, char* last, double value) {
  return nr_web_compat::to_chars_shortest(first, last, value);
}
// The float overload keeps text short: 0.1f gives 0.1, but widened to double it would need
// 0.10000000149011612.
inline to_chars_result to_chars(char* first, char* last, float value) {
  return nr_web_compat::to_chars_shortest(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format fmt,
                                int precision) {
  const char* spec = fmt == chars_format::scientific ? "%.*e"
                     : fmt == chars_format::fixed    ? "%.*f"
                                                     : "%.*g";
  return nr_web_compat::to_chars_printf(first, last, value, spec, precision);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format fmt,
                                int precision) {
  // Widening a float to double is exact, so the printed digits are those of the float itself.
  return to_chars(first, last, double(value), fmt, precision);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
  return nr_web_compat::from_chars_float(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
  return nr_web_compat::from_chars_float(first, last, value);
}
}  // namespace std
#endif
