// The layer table: reading data/layers.json and the names of layer numbers.
#include "engine/scene/layer_table.h"

#include <fstream>
#include <sstream>

#include "engine/json/json_value.h"

namespace nr {

bool LayerTable::load(const std::string& path, std::string* error) {
  std::ifstream in(path);
  if (!in) return true;
  std::stringstream ss;
  ss << in.rdbuf();
  std::string err;
  auto doc = JsonValue::parse(ss.str(), &err);
  if (!doc || !doc->is_object()) {
    if (error) *error = path + ": " + (doc ? "expected an object of layer names" : err);
    return false;
  }
  for (const auto& [name, v] : doc->members()) {
    if (!v.is_integer() || v.as_number() < 0 || v.as_number() > 31) {
      if (error) *error = path + ": layer \"" + name + "\" must be a whole number in 0..31";
      return false;
    }
    set(name, int(v.as_number()));
  }
  return true;
}

int LayerTable::layer(std::string_view name) const {
  for (auto& [n, l] : names_)
    if (n == name) return l;
  return -1;
}

std::string_view LayerTable::name(int layer) const {
  for (auto& [n, l] : names_)
    if (l == layer) return n;
  return {};
}

void LayerTable::set(std::string name, int layer) {
  for (auto& [n, l] : names_)
    if (n == name) {
      l = layer;
      return;
    }
  names_.emplace_back(std::move(name), layer);
}

}  // namespace nr
