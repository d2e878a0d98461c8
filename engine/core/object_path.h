// Object paths: "Levels/L3/Destinations/D0", with "Name[2]" for the third of same-named
// siblings. The one reading of a path, shared by the world's look-up, an object's look-up below
// it and the scene loader's references, so that a path finds the same object everywhere.
#pragma once

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace nr {

class GameObject;

struct PathSegment {
  std::string_view name;
  int index = 0;  // among the siblings of that name
};

// "Door[2]" is the third Door; a segment whose brackets hold anything but a whole number
// ("Door[x]", "Door[]") is a plain name.
PathSegment parse_path_segment(std::string_view segment);

// The first segment of a path and the rest after its slash; leading slashes are skipped.
std::pair<std::string_view, std::string_view> split_first_segment(std::string_view path);

// The object `path` names, its first segment among `roots`; null when there is none.
GameObject* find_in_roots(const std::vector<std::unique_ptr<GameObject>>& roots, std::string_view path);

}  // namespace nr
