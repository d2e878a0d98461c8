// The layer table: reading data/layers.json and the names of layer numbers.
#include "engine/scene/layer_table.h"

#include <filesystem>

#include "engine/json/json_value.h"

namespace nr {

// A file that does not exist is no error and leaves the table as it is. Otherwise each bad entry
// is noted and the good ones are still set, so false can come with a partly filled table.
bool LayerTable::load(const std::string& path, std::string* error) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return true;
  problems_.clear();
  std::string err;
  auto doc = JsonValue::parse_file(path, &err);
  if (!doc)
    problems_.push_back(path + ": " + err);
  else if (!doc->is_object())
    problems_.push_back(path + ": expected an object of layer names");
  else
    for (const auto& [name, v] : doc->members()) {
      if (!v.is_integer() || v.as_int64() < 0 || v.as_int64() > 31)
        problems_.push_back(path + ": layer \"" + name.substr(0, 60) + "\" must be a whole number in 0..31");
      else if (name.empty())
        problems_.push_back(path + ": a layer needs a name");
      else
        set(name, int(v.as_int64()));
    }
  if (error) {
    // One problem a line; with none, error ends up empty.
    error->clear();
    for (auto& p : problems_) *error += (error->empty() ? "" : "\n") + p;
  }
  return problems_.empty();
}

int LayerTable::layer(std::string_view name) const {
  for (auto& [n, l] : names_)
    if (n == name) return l;
  return -1;
}

// When several names share a number, the first one added wins. The view points into the table, so
// it should not outlive a change to it.
std::string_view LayerTable::name(int layer) const {
  for (auto& [n, l] : names_)
    if (l == layer) return n;
  return {};
}

// A known name gets the new number and keeps its place, so names stay unique.
void LayerTable::set(std::string name, int layer) {
  for (auto& [n, l] : names_)
    if (n == name) {
      l = layer;
      return;
    }
  names_.emplace_back(std::move(name), layer);
}

}  // namespace nr
