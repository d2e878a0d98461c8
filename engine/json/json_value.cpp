// JsonValue: the document tree, its look-ups and its writer (the reader is json_reader.cpp).
#include "engine/json/json_value.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace nr {

namespace {

using nlohmann::ordered_json;

ordered_json to_nlohmann(const JsonValue& v) {
  switch (v.kind()) {
    case JsonValue::Kind::null: return nullptr;
    case JsonValue::Kind::boolean: return v.as_bool();
    case JsonValue::Kind::number:
      if (v.is_integer()) return v.as_int64();
      if (!std::isfinite(v.as_number())) return nullptr;
      return v.as_number();
    case JsonValue::Kind::string: return v.as_string();
    case JsonValue::Kind::array: {
      ordered_json a = ordered_json::array();
      for (const auto& e : v.items()) a.push_back(to_nlohmann(e));
      return a;
    }
    case JsonValue::Kind::object: {
      // Keys are unique already: appended, not looked up (a look-up per key is quadratic).
      ordered_json o = ordered_json::object();
      auto& members = o.get_ref<ordered_json::object_t&>();
      members.reserve(v.members().size());
      for (const auto& [k, e] : v.members()) members.emplace_back(k, to_nlohmann(e));
      return o;
    }
  }
  return nullptr;
}

}  // namespace

// Text from outside (a log line, a path) may hold bytes that are not UTF-8: they are written as
// U+FFFD rather than failing the whole dump.
std::string JsonValue::dump(int indent) const {
  return to_nlohmann(*this).dump(indent, ' ', false, ordered_json::error_handler_t::replace);
}

const char* JsonValue::kind_name() const {
  switch (kind_) {
    case Kind::null: return "null";
    case Kind::boolean: return "a boolean";
    case Kind::number: return integer_ ? "a whole number" : "a number";
    case Kind::string: return "a string";
    case Kind::array: return "an array";
    case Kind::object: return "an object";
  }
  return "?";
}

const JsonValue* JsonValue::find(std::string_view key) const {
  for (const auto& m : members_)
    if (m.first == key) return &m.second;
  return nullptr;
}

void JsonValue::set(std::string key, JsonValue v) {
  kind_ = Kind::object;
  for (auto& m : members_)
    if (m.first == key) {
      m.second = std::move(v);
      return;
    }
  members_.emplace_back(std::move(key), std::move(v));
}

bool JsonValue::operator==(const JsonValue& o) const {
  if (kind_ != o.kind_) return false;
  switch (kind_) {
    case Kind::null: return true;
    case Kind::boolean: return bool_ == o.bool_;
    case Kind::number: return integer_ && o.integer_ ? int_ == o.int_ : num_ == o.num_;
    case Kind::string: return str_ == o.str_;
    case Kind::array: return items_ == o.items_;
    case Kind::object: return members_ == o.members_;
  }
  return false;
}

}  // namespace nr
