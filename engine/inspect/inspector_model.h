// InspectorModel: what the live inspector shows of a running world, without drawing it: the
// object tree (roots, and the children of the objects opened), the chosen object's components
// and their designer fields read through the field declarations, and edits of plain fields
// (flags, numbers, texts) written back through the same declarations. Values are read afresh
// on every call; a path that has gone shows nothing.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace nr {

class Component;
class GameObject;
class World;

class InspectorModel {
 public:
  explicit InspectorModel(World& world) : world_(world) {}

  struct TreeRow {
    std::string path;
    std::string name;
    int depth = 0;
    bool active = true;  // active in the hierarchy
    bool has_children = false;
    bool open = false;
  };
  // Every root, and below each open object its children, depth first.
  std::vector<TreeRow> tree() const;
  // Opens or closes an object in the tree.
  void toggle(const std::string& path);
  bool is_open(const std::string& path) const { return open_.count(path) > 0; }

  void select(const std::string& path) { selected_ = path; }
  const std::string& selected() const { return selected_; }

  enum class Kind { heading, flag, whole, number, text, other };
  struct FieldRow {
    Kind kind = Kind::other;  // heading: a component (its value is "on" or "off")
    std::string component;
    std::string field;  // empty for a heading
    std::string value;  // as scene data writes it
  };
  // The chosen object's components, each a heading and its fields.
  std::vector<FieldRow> fields() const;
  // Writes `value` (as scene data writes it: 3, 0.5, true, "text") into field row `row`.
  // Returns the problem, or an empty string.
  std::string edit(size_t row, const std::string& value);
  // A step of a plain field: a flag flips, a whole number moves by one, a number by a tenth of
  // itself (at least 0.1); `direction` is +1 or -1. Returns the problem, or an empty string.
  std::string nudge(size_t row, int direction);

 private:
  GameObject* chosen() const;
  Component* component_of(const FieldRow& row) const;

  World& world_;
  std::set<std::string> open_;
  std::string selected_;
};

}  // namespace nr
