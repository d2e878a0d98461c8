// The JSON reader under the inputs that broke it: depth, numbers past their type, sizes, bad
// text. Each row is an input and the error it must give, or the value it must read.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "engine/json/json_value.h"

namespace nr {
namespace {

// Gives `depth` arrays, one inside the other, with the innermost empty. The brackets balance at
// any depth, so depth alone decides the outcome: 256 must read, 257 must not.
std::string nested(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// `text` is a function, so a row holds only the recipe and a document of many megabytes exists
// just while its own test runs. `check` defaults to empty, which lets a row stop after `error`.
struct Probe {
  const char* name;
  std::function<std::string()> text;
  const char* error;                              // a part of the error, or null: it reads
  std::function<void(const JsonValue&)> check{};  // what a document that reads holds
};

// GoogleTest finds this by argument lookup in the namespace of Probe. Without it a failing row
// would be printed as raw bytes.
void PrintTo(const Probe& p, std::ostream* os) { *os << p.name; }

class JsonProbes : public ::testing::TestWithParam<Probe> {};

// `error` is matched as a substring, so a row may pin the exact line and column or just the
// wording. An empty `check` must be skipped, since calling an empty std::function throws.
TEST_P(JsonProbes, RefusedPreciselyOrReadExactly) {
  const Probe& p = GetParam();
  std::string error;
  auto doc = JsonValue::parse(p.text(), &error);
  if (p.error) {
    ASSERT_FALSE(doc) << "should be refused";
    EXPECT_NE(error.find(p.error), std::string::npos) << error;
  } else {
    ASSERT_TRUE(doc) << error;
    if (p.check) p.check(*doc);
  }
}

// Lines and columns count from 1. In ThirtyThousandLevels the 257th bracket is the first too deep,
// hence column 257. In NumberPastDouble the second line has two spaces, nine characters of quoted
// key, a colon and a space, so the number starts at column 14.
const Probe kProbes[] = {
    {"ThirtyThousandLevels", [] { return nested(30000); }, "line 1, column 257: nested deeper than 256 levels"},
    {"AHundredThousandOpenArrays", [] { return std::string(100000, '['); }, "nested deeper than 256 levels"},
    {"ObjectsTwentyThousandDeep",
     [] {
       std::string s;
       for (int i = 0; i < 20000; ++i) s += "{\"a\":";
       return s + "1" + std::string(20000, '}');
     },
     "nested deeper than 256 levels"},
    {"ExactlyTheLimit", [] { return nested(256); }, nullptr},
    {"OneBeyondTheLimit", [] { return nested(257); }, "nested deeper than 256 levels"},
    {"NumberPastDouble", [] { return "{\n  \"seconds\": 1e400\n}"; },
     "line 2, column 14: key \"seconds\": the number 1e400 is out of range"},
    {"NegativeNumberPastDouble", [] { return "[-1e400]"; }, "the number -1e400 is out of range"},
    {"TinyNumberIsZero", [] { return "[1e-400]"; }, nullptr, [](const JsonValue& v) { EXPECT_EQ(v[0].as_number(), 0.0); }},
    {"LargestWholeNumberExact", [] { return "[9223372036854775807, -9223372036854775808]"; }, nullptr,
     [](const JsonValue& v) {
       EXPECT_TRUE(v[0].is_integer());
       // These are the two ends of int64_t. A reader that went through double would round the
       // upper one to 9223372036854775808.
       EXPECT_EQ(v[0].as_int64(), std::numeric_limits<int64_t>::max());
       EXPECT_EQ(v[1].as_int64(), std::numeric_limits<int64_t>::min());
       EXPECT_EQ(v.dump(), "[9223372036854775807,-9223372036854775808]");
     }},
    {"PastInt64KeepsItsSign", [] { return "[9223372036854775808]"; }, nullptr,
     [](const JsonValue& v) {
       // One past the int64_t maximum, so the value is held as a double near 9.22e18. A wrapped
       // integer would come out negative and fail the second check.
       EXPECT_FALSE(v[0].is_integer()) << "no whole-number field may take it";
       EXPECT_GT(v[0].as_number(), 9.2e18);
     }},
    {"LeadingZero", [] { return "[012]"; }, "a number cannot start with 0"},
    {"TrailingComma", [] { return "[1, 2,]"; }, "line 1, column 7: expected a value"},
    {"TextAfterTheDocument", [] { return "{} {}"; }, "unexpected text after the document"},
    {"Empty", [] { return ""; }, "expected a value, got the end of the text"},
    {"UnclosedObjectNamesIt", [] { return "{\"a\": 1"; }, "the object is not closed"},
    {"InvalidUtf8", [] { return "[\"\xC3\x28\"]"; }, "not valid UTF-8"},
    {"LoneSurrogate", [] { return R"(["\ud800"])"; }, "high surrogate without its low half"},
    {"RawControlCharacter", [] { return std::string("[\"a\nb\"]"); }, "control character inside a string"},
    {"EscapesAndPairs", [] { return R"(["\u00e9\ud83d\ude00\n\u0000"])"; }, nullptr,
     [](const JsonValue& v) { EXPECT_EQ(v[0].as_string(), std::string("\xC3\xA9\xF0\x9F\x98\x80\n\0", 8)); }},
    {"RepeatedKeyKeepsFirstPlaceLastValue", [] { return R"({"a": 1, "b": 2, "a": 3})"; }, nullptr,
     [](const JsonValue& v) {
       // The second "a" replaces the value 1 with 3 but adds no member, and "a" stays ahead of
       // "b".
       ASSERT_EQ(v.members().size(), 2u);
       EXPECT_EQ(v.members()[0].first, "a");
       EXPECT_EQ(v.members()[0].second.as_int64(), 3);
     }},
    {"ManyKeysAreNotQuadratic",
     [] {
       std::string s = "{";
       for (int i = 0; i < 100000; ++i) s += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
       // Repeats a key from early in the object. The count must stay at 100000 and the lookup must
       // give -1, so duplicates are still found among many keys.
       return s + ",\"k5\":-1}";
     },
     nullptr,
     [](const JsonValue& v) {
       EXPECT_EQ(v.members().size(), 100000u);
       EXPECT_EQ(v.find("k5")->as_int64(), -1);
     }},
    {"LargerThanTheCap", [] { return "[\"" + std::string(JsonValue::kMaxBytes, 'x') + "\"]"; }, "larger than"},
    {"MoreValuesThanTheCap",
     [] {
       std::string s = "[";
       // The `<=` writes kMaxValues + 1 zeros, so the elements alone pass the cap, whether or not
       // the array itself counts.
       for (size_t i = 0; i <= JsonValue::kMaxValues; ++i) s += i ? ",0" : "0";
       return s + "]";
     },
     "more than 1048576 values"},
    {"LinesOfValues", [] { return "{\n\"a\": 1,\n\n\"b\": [true]\n}"; }, nullptr,
     [](const JsonValue& v) {
       EXPECT_EQ(v.line(), 1u);
       EXPECT_EQ(v.find("a")->line(), 2u);
       EXPECT_EQ((*v.find("b"))[0].line(), 4u);
     }},
    {"ByteOrderMark", [] { return "\xEF\xBB\xBF{}"; }, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Table, JsonProbes, ::testing::ValuesIn(kProbes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JsonReader, WhatItReadsWritesOutAndReadsBackTheSame) {
  const char* text = R"({"a": [1, -0.5, 1e300, "x\"y", null, true, {"b": {}}], "c": 9007199254740993})";
  auto doc = JsonValue::parse(text);
  ASSERT_TRUE(doc);
  auto again = JsonValue::parse(doc->dump());
  ASSERT_TRUE(again);
  // Compares the values and not the text, because a number such as 1e300 may be written in another
  // form and still be the same.
  EXPECT_TRUE(*again == *doc);
  EXPECT_EQ(doc->find("c")->as_int64(), 9007199254740993) << "beyond a double's exact range, still exact";
}

}  // namespace
}  // namespace nr
