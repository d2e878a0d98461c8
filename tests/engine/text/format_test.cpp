// Number formatting as the screens show it: the 7-digit general form of cash, minutes:seconds of
// countdowns and best times, whole numbers and round-tripping doubles; and no heap traffic once
// a widget's string is long enough.
#include "engine/text/format.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <random>

// Counts heap allocations made while `g_counting` is set (the steady-state checks below).
namespace {
bool g_counting = false;
int g_allocations = 0;
}  // namespace

void* operator new(size_t size) {
  if (g_counting) ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace nr {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct G7Case {
  float value;
  const char* text;
};

TEST(FormatG7, TableOfValues) {
  const G7Case cases[] = {
      {150.0f, "150"},
      {12.5f, "12.5"},
      {0.1f, "0.1"},
      {1234567.0f, "1234567"},
      {12345678.0f, "1.234568E+07"},
      {0.0001f, "0.0001"},
      {0.00001f, "1E-05"},
      {-0.5f, "-0.5"},
      {kNaN, "NaN"},
      {kInf, "Infinity"},
      {-kInf, "-Infinity"},
      {0.0f, "0"},
      {-0.0f, "0"},
      {1.0f, "1"},
      {-150.0f, "-150"},
      {10000000.0f, "1E+07"},
      {9999999.0f, "9999999"},
      {1.0f / 3.0f, "0.3333333"},
      {2.0f / 3.0f, "0.6666667"},
      {0.00012345678f, "0.0001234568"},
      {123.456f, "123.456"},
      {16777216.0f, "1.677722E+07"},
      {std::numeric_limits<float>::max(), "3.402823E+38"},
      {std::numeric_limits<float>::denorm_min(), "1.401298E-45"},
      {1e-10f, "1E-10"},
      {100.0f, "100"},
      // Halves of the 7th digit round away from zero, on the decimal value.
      {1234566.5f, "1234567"},
      {1234567.5f, "1234568"},
      {-1234566.5f, "-1234567"},
      {123456.25f, "123456.3"},
      // Rounding up through a power of ten moves to the next notation.
      {9999999.5f, "1E+07"},
      {0.000099999997f, "0.0001"},
  };
  for (const G7Case& c : cases) EXPECT_EQ(format_g7(c.value), c.text) << "value " << double(c.value);
}

// Away from exact halves, the general form agrees with C's %.7G (same notation rules), so random
// floats over the whole range check the digits and the switch between the notations.
TEST(FormatG7, AgreesWithPrintfOnRandomFloats) {
  std::mt19937 rng(20240607);
  std::uniform_int_distribution<uint32_t> bits;
  int checked = 0;
  for (int i = 0; i < 200000; ++i) {
    uint32_t b = bits(rng);
    float v;
    std::memcpy(&v, &b, sizeof v);
    if (!std::isfinite(v) || v == 0) continue;
    char exact[64];
    std::snprintf(exact, sizeof exact, "%.20e", std::fabs(double(v)));
    // Skip exact decimal halves at the 8th digit, where the rounding rules differ.
    if (exact[8] == '5' && std::strspn(exact + 9, "0") == std::strcspn(exact + 9, "e")) continue;
    char expected[64];
    std::snprintf(expected, sizeof expected, "%.7G", double(v));
    ASSERT_EQ(format_g7(v), expected) << "bits " << b;
    ++checked;
  }
  EXPECT_GT(checked, 190000);
}

TEST(FormatMinSec, WholeAndFractionalSeconds) {
  struct Case {
    double seconds;
    const char* text;
  };
  const Case cases[] = {
      {125.7, "02:05"}, {3599, "59:59"}, {6000, "100:00"}, {75, "01:15"}, {0, "00:00"},
      {59.999, "00:59"}, {60, "01:00"}, {-0.3, "00:00"}, {-125, "00:00"}, {0.9, "00:00"},
      {std::nan(""), "00:00"}, {1e12, "35791394:07"},
  };
  for (const Case& c : cases) EXPECT_EQ(format_min_sec(c.seconds), c.text) << c.seconds;

  EXPECT_EQ(format_min_sec(125), "02:05");
  EXPECT_EQ(format_min_sec(6000), "100:00");
  EXPECT_EQ(format_min_sec(-1), "00:00");
  EXPECT_EQ(format_min_sec(std::numeric_limits<int>::min()), "00:00");
  EXPECT_EQ(format_min_sec(std::numeric_limits<int>::max()), "35791394:07");
  EXPECT_EQ(format_min_sec(125.7f), "02:05");  // a float countdown picks the truncating form
}

TEST(FormatInt, WholeNumbersAndKeys) {
  EXPECT_EQ(format_int(0), "0");
  EXPECT_EQ(format_int(4500), "4500");
  EXPECT_EQ(format_int(-12), "-12");
  EXPECT_EQ(format_int(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
  EXPECT_EQ(format_int(std::numeric_limits<int64_t>::max()), "9223372036854775807");

  std::string key = "Star";
  append_int(key, 3);
  EXPECT_EQ(key, "Star3");
  key = "Time";
  append_int(key, 10);
  EXPECT_EQ(key, "Time10");
}

TEST(FormatShortest, ReadsBackAsTheSameDouble) {
  EXPECT_EQ(format_shortest(10.0), "10");
  EXPECT_EQ(format_shortest(0.1), "0.1");
  EXPECT_EQ(format_shortest(2.5), "2.5");
  EXPECT_EQ(format_shortest(1e20), "1E+20");
  EXPECT_EQ(format_shortest(1e-7), "1E-07");
  EXPECT_EQ(format_shortest(-0.0), "-0");
  EXPECT_EQ(format_shortest(std::numeric_limits<double>::quiet_NaN()), "NaN");
  EXPECT_EQ(format_shortest(-std::numeric_limits<double>::infinity()), "-Infinity");

  std::mt19937_64 rng(7);
  for (int i = 0; i < 100000; ++i) {
    uint64_t b = rng();
    double v;
    std::memcpy(&v, &b, sizeof v);
    if (std::isnan(v)) continue;
    std::string s = format_shortest(v);
    double back = std::strtod(s.c_str(), nullptr);
    ASSERT_EQ(std::memcmp(&back, &v, sizeof v), 0) << s;
    // Shortest: one digit fewer no longer reads back (checked through %.*g).
    char shorter[64];
    int digits = 0;
    for (char ch : s) {
      if (ch == 'E') break;
      digits += (ch >= '0' && ch <= '9');
    }
    if (digits > 1 && std::strchr(s.c_str(), 'E')) {
      std::snprintf(shorter, sizeof shorter, "%.*e", digits - 2, v);
      ASSERT_NE(std::strtod(shorter, nullptr), v) << s;
    }
  }
}

TEST(FormatInto, ReusesTheStringWithoutAllocating) {
  std::string text;
  text.reserve(64);
  format_shortest(-2.2250738585072014e-308, text);  // the longest form, past any small-string buffer
  EXPECT_EQ(text, "-2.2250738585072014E-308");

  g_allocations = 0;
  g_counting = true;
  for (int frame = 0; frame < 1000; ++frame) {
    format_g7(float(frame) * 0.37f, text);
    format_min_sec(180.0 - frame * 0.02, text);
    format_min_sec(frame, text);
    format_int(int64_t(frame) * 1000000000000LL, text);
    format_shortest(frame * 1e-300, text);
  }
  g_counting = false;
  EXPECT_EQ(g_allocations, 0);
  EXPECT_EQ(text, "9.99E-298");

  // Writing replaces what the string held.
  std::string s = "previous text that is long";
  format_g7(12.5f, s);
  EXPECT_EQ(s, "12.5");
  format_int(7, s);
  EXPECT_EQ(s, "7");
}

}  // namespace
}  // namespace nr
