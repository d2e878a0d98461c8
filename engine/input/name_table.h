// NameTable: device names (keys, gamepad axes and buttons) turned into small indices once, so the
// per-frame paths index arrays. Look-ups never allocate; only a name seen for the first time does.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace nr {

class NameTable {
 public:
  // With fold_case, "Left Shift" and "left shift" are one name (device layers spell key names
  // differently); the first spelling seen is the one kept.
  explicit NameTable(bool fold_case);

  int find(std::string_view name) const;  // -1 when the name was never seen
  int intern(std::string_view name);
  const std::string& name(int index) const { return names_[size_t(index)]; }
  int size() const { return int(names_.size()); }

 private:
  struct Hash {
    using is_transparent = void;
    bool fold = false;
    size_t operator()(std::string_view s) const;
  };
  struct Equal {
    using is_transparent = void;
    bool fold = false;
    bool operator()(std::string_view a, std::string_view b) const;
  };
  std::unordered_map<std::string, int, Hash, Equal> ids_;
  std::vector<std::string> names_;
};

}  // namespace nr
