// The one reading of object paths.
#include "engine/core/object_path.h"

#include "engine/core/game_object.h"

namespace nr {

// Resolves object paths segment by segment: find_in_roots splits off the first segment, picks a
// root by name and index, and hands the rest to that root's find_child, which uses the same
// parser. Returned views point into the caller's text, which must outlive them.
PathSegment parse_path_segment(std::string_view seg) {
  // The shortest indexed form, such as "A[0]", has four characters, so "[0]" stays a plain name.
  if (seg.size() > 3 && seg.back() == ']') {
    auto open = seg.rfind('[');
    if (open != std::string_view::npos) {
      int k = 0;
      bool digits = open + 1 < seg.size() - 1;
      for (size_t i = open + 1; i + 1 < seg.size(); ++i) {
        if (seg[i] < '0' || seg[i] > '9') {
          digits = false;
          break;
        }
        k = k * 10 + (seg[i] - '0');
        // The cap keeps k far from int overflow; "Door[1000001]" is read as a plain name.
        if (k > 1000000) {
          digits = false;
          break;
        }
      }
      if (digits) return {seg.substr(0, open), k};
    }
  }
  return {seg, 0};
}

std::pair<std::string_view, std::string_view> split_first_segment(std::string_view path) {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  auto slash = path.find('/');
  if (slash == std::string_view::npos) return {path, {}};
  return {path.substr(0, slash), path.substr(slash + 1)};
}

GameObject* find_in_roots(const std::vector<std::unique_ptr<GameObject>>& roots, std::string_view path) {
  auto [first, rest] = split_first_segment(path);
  const PathSegment seg = parse_path_segment(first);
  int seen = 0;
  for (auto& r : roots)
    if (r->name() == seg.name && seen++ == seg.index) return rest.empty() ? r.get() : r->find_child(rest);
  return nullptr;
}

}  // namespace nr
