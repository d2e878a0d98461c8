// How a session script's words become values: numbers checked against what they feed, a word
// read as JSON unless it was quoted, and values compared as a tester means them (numbers, also
// inside arrays and objects, within a tolerance).
#pragma once

#include <string>

#include "engine/json/json_value.h"

namespace nr::session {

// A finite number, the whole word.
bool parse_number(const std::string& s, double& v);
// A number that a 32-bit float holds (1e39 would become infinity).
bool parse_float(const std::string& s, double& v);
// A word as a value: JSON when it reads as JSON (3, true, null, [1,2]), else a string. A word
// written in double quotes is always a string, so "400" can be a label's text.
JsonValue as_value(const std::string& word, bool quoted);
// Equal values, numbers anywhere in them within `tolerance`.
bool near_equal(const JsonValue& a, const JsonValue& b, double tolerance);

constexpr double kTolerance = 1e-4;

}  // namespace nr::session
