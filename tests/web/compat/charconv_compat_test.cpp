// The web build's float conversions give the host library's text for the same values, and read
// texts back as it does.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "nr_web_compat.h"

namespace {

// The reference side: std::to_chars without a format writes the shortest text that reads back as
// the same value. It adds no terminator, so the returned end pointer sets the string's length.
template <class F>
std::string host_text(F v) {
  char buf[64];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

// A failed conversion is reported here, but the text still goes back to the caller, whose
// comparison then runs too.
template <class F>
std::string compat_text(F v) {
  char buf[64];
  auto r = nr_web_compat::to_chars_shortest(buf, buf + sizeof buf, v);
  EXPECT_EQ(r.ec, std::errc{});
  return std::string(buf, r.ptr);
}

TEST(WebCharconv, ShortestTextMatchesTheHostLibrary) {
  // Edge values: 9007199254740993.0 is 2^53 + 1, which a double can't hold, so it is stored as
  // ...992; 5e-324 is the smallest subnormal.
  const double doubles[] = {0.0, -0.0, 0.1, 0.3, 2.0 / 3.0, 1.0, 10.0, 123.456, 1e-7, 1e-5, 1e15,
                            1e16, 1e20, 1e21, 1e22, 123456789012345680000.0, 9007199254740993.0,
                            5e-324, 2.2250738585072014e-308, 1.7976931348623157e308, -42.5,
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity()};
  for (double v : doubles) EXPECT_EQ(compat_text(v), host_text(v)) << v;
  // Floats need their own shortest digits: 0.1f must give 0.1, not the 0.10000000149011612 it
  // becomes when widened to double.
  const float floats[] = {0.0f, 0.1f, 1.0f / 3.0f, 16777216.0f, 3.4028235e38f, 1e-45f, 1.17549435e-38f,
                          -7.25f, 1e10f, 123456.7f};
  for (float v : floats) EXPECT_EQ(compat_text(v), host_text(v)) << v;
}

TEST(WebCharconv, RandomBitPatternsMatchTheHostLibrary) {
  // The fixed seed repeats the same patterns on every run, so a failure can be reproduced.
  std::mt19937_64 rng(20261224);
  for (int i = 0; i < 20000; ++i) {
    const double d = std::bit_cast<double>(rng());
    if (!std::isnan(d)) {
      ASSERT_EQ(compat_text(d), host_text(d)) << std::bit_cast<uint64_t>(d);
    }
    // Drawn even when the double was NaN, so each round uses exactly two draws.
    const float f = std::bit_cast<float>(uint32_t(rng()));
    if (!std::isnan(f)) {
      ASSERT_EQ(compat_text(f), host_text(f)) << std::bit_cast<uint32_t>(f);
    }
  }
}

TEST(WebCharconv, TooSmallABufferIsRefused) {
  char buf[4];
  // 123.456 needs seven characters and only four are there.
  auto r = nr_web_compat::to_chars_shortest(buf, buf + sizeof buf, 123.456);
  EXPECT_EQ(r.ec, std::errc::value_too_large);
  EXPECT_EQ(r.ptr, buf + sizeof buf);
}

TEST(WebCharconv, ScientificWithPrecisionMatchesTheHostLibrary) {
  for (double v : {0.1, 1.0 / 3.0, 6.02214076e23, 1e-300, 5e-324}) {
    char a[64], b[64];
    auto ra = nr_web_compat::to_chars_printf(a, a + sizeof a, v, "%.*e", 14);
    auto rb = std::to_chars(b, b + sizeof b, v, std::chars_format::scientific, 14);
    EXPECT_EQ(std::string(a, ra.ptr), std::string(b, rb.ptr));
  }
}

TEST(WebCharconv, ParsingMatchesTheHostLibrary) {
  // Besides plain numbers these cover overflow, underflow and partial reads: "1.5x" stops after
  // three characters, "1e" after one, while "+1" and " 1" are refused outright.
  const char* texts[] = {"0.1", "-2.5e3", "1e400", "-1e400", "1e-400", ".5", "5.", "1e", "1e+",
                         "1.5x", "+1", " 1", "", "-", "e5", ".", "inf", "-Infinity", "nan", "0x10",
                         "123456789012345678901234567890", "4.9406564584124654e-324"};
  for (const char* t : texts) {
    const std::string s(t);
    // No text here means -7, so a parser that reports success without storing a value is caught.
    double host = -7, ours = -7;
    auto rh = std::from_chars(s.data(), s.data() + s.size(), host);
    auto ro = nr_web_compat::from_chars_float(s.data(), s.data() + s.size(), ours);
    EXPECT_EQ(ro.ec, rh.ec) << '"' << t << '"';
    EXPECT_EQ(ro.ptr - s.data(), rh.ptr - s.data()) << '"' << t << '"';
    if (rh.ec == std::errc{} && !std::isnan(host)) {
      // Comparing bits also tells 0.0 from -0.0, which == treats as equal.
      EXPECT_EQ(std::bit_cast<uint64_t>(ours), std::bit_cast<uint64_t>(host)) << t;
    }
    // Float has a narrower range: 4.9406564584124654e-324 fits a double but underflows here.
    float hf = -7, of = -7;
    auto rhf = std::from_chars(s.data(), s.data() + s.size(), hf);
    auto rof = nr_web_compat::from_chars_float(s.data(), s.data() + s.size(), of);
    EXPECT_EQ(rof.ec, rhf.ec) << '"' << t << '"';
    if (rhf.ec == std::errc{} && !std::isnan(hf)) {
      EXPECT_EQ(of, hf) << t;
    }
  }
}

}  // namespace
