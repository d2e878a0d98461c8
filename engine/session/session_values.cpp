/*
 * Turns script words into numbers or JSON values and compares such values within a tolerance,
 * keeping no state between calls.
 */
#include "engine/session/session_values.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace nr::session {

bool parse_number(const std::string& s, double& v) {
  char* end = nullptr;
  v = std::strtod(s.c_str(), &end);
  // Trailing text fails the end check, so "12x" is refused, and isfinite refuses "inf", "nan" and
  // overflow such as 1e999. v is overwritten even on failure.
  return !s.empty() && end && *end == 0 && std::isfinite(v);
}

bool parse_float(const std::string& s, double& v) { return parse_number(s, v) && std::fabs(v) <= double(FLT_MAX); }

JsonValue as_value(const std::string& word, bool quoted) {
  if (quoted) return JsonValue(word);
  if (word == "true") return true;
  if (word == "false") return false;
  if (word == "null") return nullptr;
  // A word that starts like JSON but does not parse falls through and stays a string.
  if (!word.empty() && (word[0] == '[' || word[0] == '{' || word[0] == '-' || std::isdigit((unsigned char)word[0]))) {
    if (auto j = JsonValue::parse(word)) return *j;
  }
  return JsonValue(word);
}

bool near_equal(const JsonValue& a, const JsonValue& b, double tolerance) {
  // The tolerance is absolute and inclusive: at 0.5, 1.0 matches 1.5 but not 1.75.
  if (a.is_number() && b.is_number()) return std::fabs(a.as_number() - b.as_number()) <= tolerance;
  if (a.kind() != b.kind()) return false;
  if (a.is_array()) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (!near_equal(a[i], b[i], tolerance)) return false;
    return true;
  }
  if (a.is_object()) {
    // With sizes equal, finding each key of a in b also rules out extra keys in b.
    if (a.size() != b.size()) return false;
    for (const auto& [key, value] : a.members()) {
      const JsonValue* other = b.find(key);
      if (!other || !near_equal(value, *other, tolerance)) return false;
    }
    return true;
  }
  return a == b;
}

}  // namespace nr::session
