// JsonValue: parsing (through nlohmann-json, kept out of the headers), access and writing.
#include "engine/json/json_value.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace nr {

namespace {

using nlohmann::ordered_json;

JsonValue from_nlohmann(const ordered_json& j) {
  switch (j.type()) {
    case ordered_json::value_t::null: return JsonValue();
    case ordered_json::value_t::boolean: return JsonValue(j.get<bool>());
    case ordered_json::value_t::number_integer: return JsonValue(j.get<int64_t>());
    case ordered_json::value_t::number_unsigned: return JsonValue(int64_t(j.get<uint64_t>()));
    case ordered_json::value_t::number_float: return JsonValue(j.get<double>());
    case ordered_json::value_t::string: return JsonValue(j.get<std::string>());
    case ordered_json::value_t::array: {
      JsonValue a = JsonValue::array();
      for (const auto& e : j) a.push_back(from_nlohmann(e));
      return a;
    }
    case ordered_json::value_t::object: {
      JsonValue o = JsonValue::object();
      for (auto it = j.begin(); it != j.end(); ++it) o.set(it.key(), from_nlohmann(it.value()));
      return o;
    }
    default: return JsonValue();
  }
}

ordered_json to_nlohmann(const JsonValue& v) {
  switch (v.kind()) {
    case JsonValue::Kind::null: return nullptr;
    case JsonValue::Kind::boolean: return v.as_bool();
    case JsonValue::Kind::number:
      if (v.is_integer()) return int64_t(v.as_number());
      if (!std::isfinite(v.as_number())) return nullptr;
      return v.as_number();
    case JsonValue::Kind::string: return v.as_string();
    case JsonValue::Kind::array: {
      ordered_json a = ordered_json::array();
      for (const auto& e : v.items()) a.push_back(to_nlohmann(e));
      return a;
    }
    case JsonValue::Kind::object: {
      ordered_json o = ordered_json::object();
      for (const auto& [k, e] : v.members()) o[k] = to_nlohmann(e);
      return o;
    }
  }
  return nullptr;
}

// Turns nlohmann's byte offset into a line and column for designers.
std::string where(std::string_view text, size_t byte) {
  size_t line = 1, col = 1;
  for (size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

}  // namespace

std::optional<JsonValue> JsonValue::parse(std::string_view text, std::string* error) {
  try {
    return from_nlohmann(ordered_json::parse(text.begin(), text.end()));
  } catch (const ordered_json::parse_error& e) {
    if (error) {
      std::string msg = e.what();
      auto p = msg.find("]: ");
      if (p != std::string::npos) msg = msg.substr(p + 3);
      *error = where(text, e.byte > 0 ? e.byte - 1 : 0) + ": " + msg;
    }
    return std::nullopt;
  }
}

std::string JsonValue::dump(int indent) const { return to_nlohmann(*this).dump(indent); }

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
    case Kind::number: return num_ == o.num_;
    case Kind::string: return str_ == o.str_;
    case Kind::array: return items_ == o.items_;
    case Kind::object: return members_ == o.members_;
  }
  return false;
}

}  // namespace nr
