// A problem found in scene data: which file, which object, which component and field, and what
// was expected. Loading collects every problem of a file before it gives up.
#pragma once

#include <string>

namespace nr {

struct LoadProblem {
  std::string file;
  std::string object;     // path within the file, empty for the file itself
  std::string component;  // type name, empty for the object's own keys
  std::string field;      // field or key, with element indexes ("panels[3]")
  std::string message;

  std::string to_string() const;
};

}  // namespace nr
