/*
 * Turns a running world into flat rows of text and writes edited text back into it. Objects are
 * remembered by path and looked up again on each call, so no object pointer is kept between calls.
 * Field values pass through their codec into JSON text for display, and edits take the same way
 * back. edit and nudge take an index into the list that fields() returns and rebuild that list
 * first, so the index fits only while the chosen object and its components are unchanged.
 */
#include "engine/inspect/inspector_model.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/json/json_value.h"
#include "engine/reflect/type_info.h"
#include "engine/scene/live_load_context.h"

namespace nr {

namespace {

// Integers are tested for ahead of numbers in general, because the kind decides how nudge steps
// the value: by one or by a tenth.
InspectorModel::Kind kind_of(const JsonValue& v) {
  if (v.is_bool()) return InspectorModel::Kind::flag;
  if (v.is_integer()) return InspectorModel::Kind::whole;
  if (v.is_number()) return InspectorModel::Kind::number;
  if (v.is_string()) return InspectorModel::Kind::text;
  return InspectorModel::Kind::other;
}

// The fields of a type, its bases' first.
void fields_of(const TypeInfo& t, std::vector<const FieldInfo*>& out) {
  if (t.base) fields_of(*t.base, out);
  for (const FieldInfo& f : t.fields) out.push_back(&f);
}

}  // namespace

std::vector<InspectorModel::TreeRow> InspectorModel::tree() const {
  std::vector<TreeRow> rows;
  std::vector<std::pair<GameObject*, int>> stack;
  // Roots, and children further down, are pushed last to first, so that the stack hands them back
  // in their own order.
  for (size_t i = world_.root_count(); i-- > 0;) stack.emplace_back(world_.root(i), 0);
  while (!stack.empty()) {
    auto [o, depth] = stack.back();
    stack.pop_back();
    TreeRow r;
    r.path = o->path();
    r.name = o->name();
    r.depth = depth;
    r.active = o->active_in_hierarchy();
    r.has_children = o->child_count() > 0;
    // An object left without children shows as closed, but its path stays in open_, so it shows
    // open again once it has some.
    r.open = r.has_children && is_open(r.path);
    if (r.open)
      for (size_t c = o->child_count(); c-- > 0;) stack.emplace_back(o->child(c), depth + 1);
    rows.push_back(std::move(r));
  }
  return rows;
}

void InspectorModel::toggle(const std::string& path) {
  // erase returns how many entries it removed; 0 means the path was closed, so it is opened.
  if (!open_.erase(path)) open_.insert(path);
}

GameObject* InspectorModel::chosen() const {
  return selected_.empty() ? nullptr : world_.find_path(selected_, true);
}

std::vector<InspectorModel::FieldRow> InspectorModel::fields() const {
  std::vector<FieldRow> rows;
  GameObject* o = chosen();
  if (!o) return rows;
  std::vector<const FieldInfo*> fs;
  for (const auto& c : o->components()) {
    rows.push_back({Kind::heading, c->type().name, "", c->enabled() ? "on" : "off"});
    fs.clear();
    fields_of(c->type(), fs);
    for (const FieldInfo* f : fs) {
      const JsonValue v = f->codec->save(f->in(static_cast<const void*>(c.get())));
      rows.push_back({kind_of(v), c->type().name, f->name, v.dump()});
    }
  }
  return rows;
}

Component* InspectorModel::component_of(const FieldRow& row) const {
  GameObject* o = chosen();
  if (!o) return nullptr;
  for (const auto& c : o->components())
    if (c->type().name == row.component) return c.get();
  return nullptr;
}

std::string InspectorModel::edit(size_t row, const std::string& value) {
  const std::vector<FieldRow> rows = fields();
  if (row >= rows.size()) return "no such field";
  const FieldRow& r = rows[row];
  Component* c = component_of(r);
  if (!c) return "the object has gone";
  if (r.kind == Kind::heading) {
    if (value != "on" && value != "off") return "a component is on or off";
    c->set_enabled(value == "on");
    return "";
  }
  if (r.kind == Kind::other) return r.field + " is not a plain field: edit it in the scene data";
  std::string why;
  // The value is read as JSON, so a text needs its quotes: "Fire" with them is a value, the bare
  // word is an error.
  auto v = JsonValue::parse(value, &why);
  if (!v) return "not a value: " + why;
  const FieldInfo* f = c->type().find_field(r.field);
  if (!f) return "no field " + r.field;
  LiveLoadContext ctx(world_);
  f->codec->load(f->in(static_cast<void*>(c)), *v, ctx);
  return ctx.problem();
}

std::string InspectorModel::nudge(size_t row, int direction) {
  const std::vector<FieldRow> rows = fields();
  if (row >= rows.size()) return "no such field";
  const FieldRow& r = rows[row];
  switch (r.kind) {
    case Kind::heading: return edit(row, r.value == "on" ? "off" : "on");
    case Kind::flag: return edit(row, r.value == "true" ? "false" : "true");
    case Kind::whole: return edit(row, std::to_string(std::stoll(r.value) + direction));
    case Kind::number: {
      const double v = std::stod(r.value);
      // At 20 the step is 2. At 0.5 a tenth would be 0.05, so 0.1 is used and the value becomes
      // 0.6; the floor also lets a value leave 0. Up and then down need not return to the start:
      // 20 goes to 22, then to 19.8.
      const double step = std::max(std::fabs(v) * 0.1, 0.1);
      return edit(row, JsonValue(v + direction * step).dump());
    }
    case Kind::text:
    case Kind::other: return r.field + " has no step: type its value";
  }
  return "";
}

}  // namespace nr
