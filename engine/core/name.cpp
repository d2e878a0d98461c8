// The table of interned names.
#include "engine/core/name.h"

#include <deque>
#include <unordered_map>

namespace nr {

namespace {
// Looked up by the view itself: naming something known makes no string.
struct ViewHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
struct Table {
  std::unordered_map<std::string, uint32_t, ViewHash, std::equal_to<>> ids;
  std::deque<std::string> names{std::string()};
};
Table& table() {
  static Table t;
  return t;
}
}  // namespace

Name::Name(std::string_view s) {
  if (s.empty()) return;
  Table& t = table();
  auto it = t.ids.find(s);
  if (it != t.ids.end()) {
    v_ = it->second;
    return;
  }
  v_ = uint32_t(t.names.size());
  t.names.emplace_back(s);
  t.ids.emplace(std::string(s), v_);
}

const std::string& Name::str() const { return table().names[v_]; }

}  // namespace nr
