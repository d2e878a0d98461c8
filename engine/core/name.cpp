// The table of interned names.
#include "engine/core/name.h"

#include <deque>
#include <unordered_map>

namespace nr {

namespace {
struct Table {
  std::unordered_map<std::string, uint32_t> ids;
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
  auto it = t.ids.find(std::string(s));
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
