// Number formatting: each function writes into a small stack buffer and then into the string, so
// the only allocation is a string too short for the text.
#include "engine/text/format.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

namespace nr {

namespace {

constexpr size_t kBufSize = 40;  // longer than any text below ("-2.2250738585072014E-308")

// Copies the text without its terminating zero. The returned length is what marks the end of a
// text in all these writers.
size_t write_literal(char* buf, const char* text) {
  size_t n = std::strlen(text);
  std::memcpy(buf, text, n);
  return n;
}

// NaN and the infinities, as the engine's number-to-text writes them; 0 when `v` is finite.
size_t write_non_finite(double v, char* buf) {
  if (std::isnan(v)) return write_literal(buf, "NaN");
  if (std::isinf(v)) return write_literal(buf, v < 0 ? "-Infinity" : "Infinity");
  return 0;
}

// Rounds twice on purpose: to 15 digits by the library, then to 7 by hand, so that a tie such as
// 1234566.5 goes away from zero to "1234567". The sign is set aside in `magnitude` and written
// back at the end.
size_t write_g7(float value, char* buf) {
  if (size_t n = write_non_finite(value, buf)) return n;
  if (value == 0) return write_literal(buf, "0");  // negative zero too

  // Stage 1: 15 significant digits of the exact value ("d.dddddddddddddde+XX").
  char sci[kBufSize];
  double magnitude = std::fabs(double(value));
  auto res = std::to_chars(sci, sci + sizeof sci, magnitude, std::chars_format::scientific, 14);
  // Scientific form of a finite number has an 'e', so the search can't come back null; NaN and
  // infinities returned above.
  char* e = static_cast<char*>(std::memchr(sci, 'e', size_t(res.ptr - sci)));
  int exponent = 0;
  // from_chars accepts a minus sign but not a plus, so a '+' is stepped over and a '-' is left for
  // it to read.
  std::from_chars(e + (e[1] == '+' ? 2 : 1), res.ptr, exponent);
  int digits[15];
  digits[0] = sci[0] - '0';
  // sci[1] is the decimal point, so digit i stands at sci[i + 1].
  for (int i = 1; i < 15; ++i) digits[i] = sci[i + 1] - '0';

  // Stage 2: round that decimal to 7 digits, halves away from zero.
  if (digits[7] >= 5) {
    // The carry runs left over the nines, turning them to 0. If all seven were nines, `i` ends at
    // -1 and no digit is left to take it.
    int i = 6;
    while (i >= 0 && digits[i] == 9) digits[i--] = 0;
    if (i >= 0) {
      ++digits[i];
    } else {
      digits[0] = 1;  // 9999999.5 → 10000000: one more decimal place
      ++exponent;
    }
  }
  // Significant digits left after dropping trailing zeros; one stays, so 100 keeps a count of 1
  // and gets its zeros back below.
  int count = 7;
  while (count > 1 && digits[count - 1] == 0) --count;

  char* p = buf;
  if (value < 0) *p++ = '-';
  // Tested after rounding, since a carry may have raised the exponent: a value rounded up to
  // 10000000 has exponent 7 and reads "1E+07".
  if (exponent >= 7 || exponent <= -5) {
    *p++ = char('0' + digits[0]);
    if (count > 1) {
      *p++ = '.';
      for (int i = 1; i < count; ++i) *p++ = char('0' + digits[i]);
    }
    *p++ = 'E';
    *p++ = exponent < 0 ? '-' : '+';
    int mag = exponent < 0 ? -exponent : exponent;
    if (mag < 10) *p++ = '0';
    p = std::to_chars(p, buf + kBufSize, mag).ptr;
  } else if (exponent >= 0) {
    // Zeros dropped from the whole part are filled in again: 1200 has digits 1 2 and exponent 3,
    // giving "1200".
    for (int i = 0; i <= exponent; ++i) *p++ = char('0' + (i < count ? digits[i] : 0));
    if (count > exponent + 1) {
      *p++ = '.';
      for (int i = exponent + 1; i < count; ++i) *p++ = char('0' + digits[i]);
    }
  } else {
    *p++ = '0';
    *p++ = '.';
    // 0.0012 has exponent -3, so two zeros follow the point before the digits 1 2.
    for (int i = 0; i < -exponent - 1; ++i) *p++ = '0';
    for (int i = 0; i < count; ++i) *p++ = char('0' + digits[i]);
  }
  return size_t(p - buf);
}

// `v` must not be negative, or the padding would land before the minus sign (-5 as "0-5");
// write_min_sec clamps before calling.
size_t write_two_digits_min(char* p, char* end, int v) {
  char* start = p;
  if (v < 10) *p++ = '0';
  p = std::to_chars(p, end, v).ptr;
  return size_t(p - start);
}

size_t write_min_sec(int total_seconds, char* buf) {
  if (total_seconds < 0) total_seconds = 0;
  size_t n = write_two_digits_min(buf, buf + kBufSize, total_seconds / 60);
  buf[n++] = ':';
  n += write_two_digits_min(buf + n, buf + kBufSize, total_seconds % 60);
  return n;
}

int whole_seconds(double seconds) {
  if (!(seconds > 0)) return 0;  // NaN and negatives
  // Clamped before the cast, because converting a double outside the int range is undefined.
  if (seconds >= double(INT_MAX)) return INT_MAX;
  return int(seconds);  // truncation
}

size_t write_int(int64_t value, char* buf) {
  return size_t(std::to_chars(buf, buf + kBufSize, value).ptr - buf);
}

// There is no test for zero as in write_g7, so negative zero keeps its sign and reads back
// exactly.
size_t write_shortest(double value, char* buf) {
  if (size_t n = write_non_finite(value, buf)) return n;
  char* end = std::to_chars(buf, buf + kBufSize, value).ptr;
  for (char* p = buf; p != end; ++p)
    if (*p == 'e') *p = 'E';
  return size_t(end - buf);
}

// The text `write` makes of `value`, in place of what `out` held.
template <class V>
void assign_written(V value, std::string& out, size_t (*write)(V, char*)) {
  char buf[kBufSize];
  out.assign(buf, write(value, buf));
}

template <class V>
std::string written(V value, size_t (*write)(V, char*)) {
  std::string s;
  assign_written(value, s, write);
  return s;
}

}  // namespace

std::string format_g7(float value) { return written(value, write_g7); }

void format_g7(float value, std::string& out) { assign_written(value, out, write_g7); }

std::string format_min_sec(int total_seconds) { return written(total_seconds, write_min_sec); }

void format_min_sec(int total_seconds, std::string& out) { assign_written(total_seconds, out, write_min_sec); }

// whole_seconds returns an int, which picks the int overload; passing the double on would call
// this same function without end.
std::string format_min_sec(double seconds) { return format_min_sec(whole_seconds(seconds)); }

void format_min_sec(double seconds, std::string& out) { format_min_sec(whole_seconds(seconds), out); }

std::string format_int(int64_t value) { return written(value, write_int); }

void format_int(int64_t value, std::string& out) { assign_written(value, out, write_int); }

void append_int(std::string& out, int64_t value) {
  char buf[kBufSize];
  out.append(buf, write_int(value, buf));
}

std::string format_shortest(double value) { return written(value, write_shortest); }

void format_shortest(double value, std::string& out) { assign_written(value, out, write_shortest); }

}  // namespace nr
