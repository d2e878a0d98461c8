// NameTable: ASCII case folding for device names; everything else compares byte for byte.
#include "engine/input/name_table.h"

namespace nr {

namespace {
char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
}  // namespace

// Folds just as Equal does: two names that compare equal must hash alike, or find would miss a
// name stored in another case.
size_t NameTable::Hash::operator()(std::string_view s) const {
  size_t h = 1469598103934665603ull;  // FNV-1a
  for (char c : s) {
    h ^= static_cast<unsigned char>(fold ? lower(c) : c);
    h *= 1099511628211ull;
  }
  return h;
}

bool NameTable::Equal::operator()(std::string_view a, std::string_view b) const {
  if (a.size() != b.size()) return false;
  if (!fold) return a == b;
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

NameTable::NameTable(bool fold_case) : ids_(16, Hash{fold_case}, Equal{fold_case}) {}

int NameTable::find(std::string_view name) const {
  auto it = ids_.find(name);
  return it == ids_.end() ? -1 : it->second;
}

// An id is the name's position in names_. Both containers grow together and nothing is removed
// here, so ids run from 0 without gaps and stay valid. A known name returns early and keeps its
// first spelling.
int NameTable::intern(std::string_view name) {
  if (int id = find(name); id >= 0) return id;
  int id = int(names_.size());
  names_.emplace_back(name);
  ids_.emplace(std::string(name), id);
  return id;
}

}  // namespace nr
