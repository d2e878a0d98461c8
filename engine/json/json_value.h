// JsonValue: the engine's own JSON document tree, so that no engine header exposes the parser
// library. Objects keep their keys in document order (scene data is read in that order).
//
// Every document the game reads (scenes, templates, layers, the build list, configuration
// documents, session values, records) goes through parse(), which holds these rules:
// - Nesting is at most kMaxDepth (256) arrays and objects deep; a document is at most kMaxBytes
//   long and holds at most kMaxValues values. The reader keeps its own stack, so no depth of
//   input can exhaust the program's.
// - A whole number is kept exactly as a 64-bit signed integer; one beyond that range reads as a
//   plain number. A number too large for a double (1e400) is refused, naming its line and key.
// - Strings must be valid UTF-8; a repeated key keeps its first place and its last value.
// - Each value remembers the line it starts on, for messages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nr {

class JsonValue {
 public:
  enum class Kind { null, boolean, number, string, array, object };
  using Member = std::pair<std::string, JsonValue>;

  JsonValue() = default;
  JsonValue(std::nullptr_t) {}
  JsonValue(bool b) : kind_(Kind::boolean), bool_(b) {}
  JsonValue(int v) : kind_(Kind::number), num_(v), int_(v), integer_(true) {}
  JsonValue(int64_t v) : kind_(Kind::number), num_(double(v)), int_(v), integer_(true) {}
  JsonValue(double v) : kind_(Kind::number), num_(v) {}
  JsonValue(float v) : kind_(Kind::number), num_(double(v)) {}
  JsonValue(const char* s) : kind_(Kind::string), str_(s) {}
  JsonValue(std::string s) : kind_(Kind::string), str_(std::move(s)) {}
  JsonValue(std::string_view s) : kind_(Kind::string), str_(s) {}

  static JsonValue array() { JsonValue v; v.kind_ = Kind::array; return v; }
  static JsonValue object() { JsonValue v; v.kind_ = Kind::object; return v; }

  static constexpr size_t kMaxDepth = 256;
  static constexpr size_t kMaxBytes = size_t(16) << 20;
  static constexpr size_t kMaxValues = size_t(1) << 20;

  // Parses a document; on failure returns nullopt and says where ("line 3, column 7: ...").
  static std::optional<JsonValue> parse(std::string_view text, std::string* error = nullptr);
  // Reads a whole file under the same limits (the size is checked before it is read); the
  // error names the file.
  static std::optional<JsonValue> parse_file(const std::string& path, std::string* error = nullptr);
  std::string dump(int indent = -1) const;

  Kind kind() const { return kind_; }
  bool is_null() const { return kind_ == Kind::null; }
  bool is_bool() const { return kind_ == Kind::boolean; }
  bool is_number() const { return kind_ == Kind::number; }
  bool is_integer() const { return kind_ == Kind::number && integer_; }
  bool is_string() const { return kind_ == Kind::string; }
  bool is_array() const { return kind_ == Kind::array; }
  bool is_object() const { return kind_ == Kind::object; }
  const char* kind_name() const;

  bool as_bool() const { return bool_; }
  double as_number() const { return num_; }
  // The exact value of a whole number (is_integer()); 0 for anything else.
  int64_t as_int64() const { return integer_ ? int_ : 0; }
  // The line the value starts on in the parsed text (0 for values built in code).
  uint32_t line() const { return line_; }
  const std::string& as_string() const { return str_; }

  // Arrays
  size_t size() const { return kind_ == Kind::array ? items_.size() : kind_ == Kind::object ? members_.size() : 0; }
  const JsonValue& operator[](size_t i) const { return items_[i]; }
  const std::vector<JsonValue>& items() const { return items_; }
  void push_back(JsonValue v) { items_.push_back(std::move(v)); }

  // Objects
  const std::vector<Member>& members() const { return members_; }
  const JsonValue* find(std::string_view key) const;
  void set(std::string key, JsonValue v);
  // Appends a member without looking for the key: for keys known to be new (those of another
  // object), where set()'s look-up would make building a large object quadratic.
  void add(std::string key, JsonValue v) {
    kind_ = Kind::object;
    members_.emplace_back(std::move(key), std::move(v));
  }
  bool contains(std::string_view key) const { return find(key) != nullptr; }

  bool operator==(const JsonValue& o) const;

 private:
  friend class JsonReader;

  Kind kind_ = Kind::null;
  uint32_t line_ = 0;
  double num_ = 0;
  int64_t int_ = 0;
  bool bool_ = false;
  bool integer_ = false;
  std::string str_;
  std::vector<JsonValue> items_;
  std::vector<Member> members_;
};

}  // namespace nr
