// Layer names: the table in data/layers.json ({"Default": 0, "Audio": 8, ...}), so scene data
// and components name layers the way designers do ("Audio").
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nr {

class LayerTable {
 public:
  // Reads the table; a missing file leaves only "Default" = 0. Every problem is kept in
  // problems() (each names the file); `error` gets them joined.
  bool load(const std::string& path, std::string* error = nullptr);
  const std::vector<std::string>& problems() const { return problems_; }
  // -1 when the name is not in the table.
  int layer(std::string_view name) const;
  std::string_view name(int layer) const;
  void set(std::string name, int layer);

 private:
  std::vector<std::pair<std::string, int>> names_{{"Default", 0}};
  std::vector<std::string> problems_;
};

}  // namespace nr
