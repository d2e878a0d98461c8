// SceneLoader: objects, components and deferred references from scene data, every problem reported.
#include "engine/scene/scene_loader.h"

#include <algorithm>
#include <functional>

#include "engine/core/object_path.h"
#include "engine/core/world.h"
#include "engine/reflect/type_info.h"
#include "engine/scene/layer_table.h"
#include "engine/scene/template_library.h"

namespace nr {

// Empty parts are left out. File "a.json", object "Root/Door", component "Hinge" and field
// "panels[3]" give "a.json: Root/Door (Hinge) panels[3]: ..."; with neither object nor component,
// the field follows a colon: "a.json: objects: ...".
std::string LoadProblem::to_string() const {
  std::string s = file;
  if (!object.empty()) s += ": " + object;
  if (!component.empty()) s += " (" + component + ")";
  if (!field.empty()) s += (component.empty() && object.empty() ? ": " : " ") + field;
  s += ": " + message;
  return s;
}

// The name becomes part of a file path under the data folder, so it must not start at the root or
// climb out: "props/lamp" passes, while "/lamp", "props/../lamp" and "props//lamp" do not. Dots
// and backslashes fail the character test below.
bool SceneLoader::valid_name(std::string_view name) {
  if (name.empty() || name.size() > 128 || name.front() == '/' || name.back() == '/') return false;
  if (name.find("..") != std::string_view::npos || name.find("//") != std::string_view::npos) return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ' ' || c == '/')) return false;
  return true;
}

namespace {

// A reference waiting for the whole file to be built, since its target may come later in the data.
// `owner` is where a relative path starts; it stays valid because moving a unique_ptr does not
// move the object.
struct Pending {
  std::string path;
  std::function<std::string(GameObject&)> bind;
  GameObject* owner;
  LoadProblem where;
};

// Holds the place now being read, which Builder updates as it goes, so an error needs just its
// message. Reporting does not stop the load.
class FileContext : public LoadContext {
 public:
  FileContext(std::string file, std::vector<LoadProblem>& out) : file_(std::move(file)), out_(out) {}

  void error(const std::string& what) override { out_.push_back(location(what)); }
  void defer_ref(const std::string& path, std::function<std::string(GameObject&)> bind) override {
    // The place is copied now; by the time the reference is resolved, these members describe some
    // later object.
    pending.push_back({path, std::move(bind), owner, location("")});
  }
  LoadProblem location(const std::string& what) const {
    std::string f;
    // Parts are joined with dots, except before an index: "panels", "[3]", "target" become
    // "panels[3].target".
    for (const auto& w : where) f += (f.empty() || w[0] == '[' ? "" : ".") + w;
    return {file_, object_path, component, f, what};
  }

  std::string object_path;
  std::string component;
  GameObject* owner = nullptr;
  std::vector<Pending> pending;

 private:
  std::string file_;
  std::vector<LoadProblem>& out_;
};

class Builder {
 public:
  Builder(World& world, FileContext& ctx) : world_(world), ctx_(ctx) {}

  // Builds one object with everything below it. Null comes back just when the value is not a JSON
  // object; after other problems the object is still made, so that the rest of its keys and
  // children are checked in the same run.
  std::unique_ptr<GameObject> object(const JsonValue& j, const std::string& parent_path) {
    // The name is not known yet, so early problems show "?" as the last part of the path.
    std::string here = parent_path.empty() ? "?" : parent_path + "/?";
    if (!j.is_object()) {
      ctx_.object_path = here;
      ctx_.component.clear();
      ctx_.where.clear();
      ctx_.error(std::string("expected an object, got ") + j.kind_name());
      return nullptr;
    }
    std::unique_ptr<GameObject> o;
    // The template copy must come first: the keys read further down are laid over what it brought.
    if (const JsonValue* t = j.find("template")) {
      if (!t->is_string() || !SceneLoader::valid_name(t->as_string())) {
        key_error(here, "template", "expected a template name");
      } else if (const GameObject* prefab = world_.templates().get(t->as_string())) {
        // The library keeps the template for later uses, so the changes below go to a copy.
        o = world_.clone_tree(*prefab);
      } else {
        key_error(here, "template", "no template \"" + t->as_string() + "\"");
      }
    }
    const JsonValue* name = j.find("name");
    // A valid name renames the template copy or makes a new object. Without a name, a copy keeps
    // the template's own; an object that has neither is an error.
    if (name && name->is_string() && SceneLoader::valid_object_name(name->as_string())) {
      if (o)
        o->set_name(name->as_string());
      else
        o = world_.make_detached(name->as_string());
    } else if (name || !o) {
      key_error(here, "name", "expected a non-empty name without '/' or control characters");
      if (!o) o = world_.make_detached("?");
    }
    std::string path = parent_path.empty() ? o->name() : parent_path + "/" + o->name();
    ctx_.object_path = path;

    for (const auto& [key, v] : j.members()) {
      // Reset for each key, because reading components or children leaves the context pointing at
      // them.
      ctx_.object_path = path;
      ctx_.component.clear();
      ctx_.where.assign(1, key);
      if (key == "name" || key == "template") continue;
      if (key == "tag") {
        if (!v.is_string()) ctx_.error("expected a string");
        else o->set_tag(v.as_string());
      } else if (key == "layer") {
        // -1 stands for every bad value: 32, a wrong type or an unknown name. The number is
        // range-checked as 64 bits before narrowing, since 4294967296 could otherwise turn into
        // layer 0.
        int layer = -1;
        if (v.is_integer() && v.as_int64() >= 0 && v.as_int64() <= 31) layer = int(v.as_int64());
        else if (v.is_string()) layer = world_.layers().layer(v.as_string());
        // Tested again because a name in the table may map to a number outside 0..31.
        if (layer < 0 || layer > 31) ctx_.error("expected a layer number 0..31 or a layer name from layers.json");
        else o->set_layer(layer);
      } else if (key == "active") {
        if (!v.is_bool()) ctx_.error("expected true or false");
        else o->set_active(v.as_bool());
      } else if (key == "position") {
        // Starts from the present value, so whatever part the load leaves untouched stays as the
        // template had it.
        Vec3 p = o->transform().local_position();
        FieldTraits<Vec3>::load(p, v, ctx_);
        o->transform().set_local_position(p);
      } else if (key == "rotation") {
        Quat q = o->transform().local_rotation();
        FieldTraits<Quat>::load(q, v, ctx_);
        o->transform().set_local_rotation(q);
      } else if (key == "scale") {
        Vec3 s = o->transform().local_scale();
        FieldTraits<Vec3>::load(s, v, ctx_);
        o->transform().set_local_scale(s);
      } else if (key == "components") {
        if (!v.is_array()) ctx_.error("expected an array of components");
        else
          for (size_t i = 0; i < v.size(); ++i) component(*o, v[i], path, i);
      } else if (key == "children") {
        if (!v.is_array()) {
          ctx_.error("expected an array of objects");
          continue;
        }
        // New children join those the template brought. One that could not be built has already
        // been reported, and its siblings are still read.
        for (size_t i = 0; i < v.size(); ++i) {
          auto child = object(v[i], path);
          if (!child) continue;
          GameObject* raw = child.get();
          (void)raw;
          attach(*o, std::move(child));
        }
      } else {
        ctx_.error("unknown key (expected name, tag, layer, active, position, rotation, scale, components, children, template)");
      }
    }
    ctx_.where.clear();
    return o;
  }

 private:
  void attach(GameObject& parent, std::unique_ptr<GameObject> child) {
    // Staged objects are not in the world yet: placing one under a staged parent is plain data.
    world_.adopt_child_detached(parent, std::move(child));
  }

  // Sets the full place itself, as it is called before the key loop has set the object's path.
  void key_error(const std::string& path, const std::string& key, const std::string& msg) {
    ctx_.object_path = path;
    ctx_.component.clear();
    ctx_.where.assign(1, key);
    ctx_.error(msg);
  }

  // Adds a component, or with "override" takes the one the object has, then fills its fields. An
  // entry whose type cannot be used is left after one error, because its fields have no meaning
  // without the type.
  void component(GameObject& o, const JsonValue& j, const std::string& path, size_t index) {
    ctx_.object_path = path;
    ctx_.component.clear();
    // Until the type is known, the entry is named by position, such as "components[2]".
    ctx_.where.assign(1, "components[" + std::to_string(index) + "]");
    if (!j.is_object()) return ctx_.error(std::string("expected a component object, got ") + j.kind_name());
    const JsonValue* type = j.find("type");
    if (!type || !type->is_string()) return ctx_.error("expected \"type\": the component's type name");
    const TypeInfo* info = TypeRegistry::find(type->as_string());
    if (!info) return ctx_.error("unknown component type \"" + type->as_string() + "\"");
    if (!info->create) return ctx_.error("\"" + info->name + "\" is an abstract type");
    ctx_.component = info->name;
    // A template copy's own component of this type takes the entry's fields.
    Component* c = nullptr;
    // Nothing but a literal true counts; "override": false adds another component as usual.
    if (j.find("override") && j.find("override")->is_bool() && j.find("override")->as_bool()) {
      c = o.get_component(*info);
      // The type must match exactly: the fields are written through `info`, so a component of a
      // different type, even a related one, is refused.
      if (!c || &c->type() != info) return ctx_.error("nothing to override: the object has no " + info->name);
    } else {
      c = &o.add_component(*info);
    }
    // Must be set before load_fields, because defer_ref stores it as the start of "./" and "../"
    // paths.
    ctx_.owner = &o;
    for (const auto& [key, v] : j.members()) {
      ctx_.where.clear();
      if (key == "type" || key == "override") continue;
      if (key == "enabled") {
        ctx_.where.assign(1, "enabled");
        if (!v.is_bool()) ctx_.error("expected true or false");
        else c->set_enabled(v.as_bool());
      } else if (key == "fields") {
        load_fields(info->fields, static_cast<void*>(c), v, ctx_);
      } else {
        ctx_.where.assign(1, key);
        ctx_.error("unknown key (expected type, enabled, fields, override)");
      }
    }
    ctx_.where.clear();
  }

  World& world_;
  FileContext& ctx_;
};

// Levels of objects under and including `root`, counted without recursion.
size_t tree_depth(const GameObject& root) {
  size_t deepest = 0;
  std::vector<std::pair<const GameObject*, size_t>> todo{{&root, 1}};
  while (!todo.empty()) {
    auto [o, d] = todo.back();
    todo.pop_back();
    deepest = std::max(deepest, d);
    if (d > SceneLoader::kMaxObjectDepth) break;
    for (size_t i = 0; i < o->child_count(); ++i) todo.emplace_back(o->child(i), d + 1);
  }
  return deepest;
}

// Paths starting with "." are relative to the object holding the component; others are looked up
// from the file's roots. "../../Lamp" climbs two parents and then finds "Lamp" below. Climbing
// past a root gives null.
GameObject* resolve(const std::vector<std::unique_ptr<GameObject>>& roots, GameObject* owner, std::string_view path) {
  if (path.starts_with("./") || path == "." || path.starts_with("../") || path == "..") {
    GameObject* cur = owner;
    while (cur && (path.starts_with("../") || path == "..")) {
      cur = cur->parent();
      // A bare ".." has no slash to drop, so two characters go instead of three.
      path.remove_prefix(path.size() >= 3 ? 3 : 2);
    }
    if (path.starts_with("./")) path.remove_prefix(2);
    // What is left of "." or "../." means the object reached so far.
    if (path == ".") path = {};
    if (!cur) return nullptr;
    return path.empty() ? cur : cur->find_child(path);
  }
  return find_in_roots(roots, path);
}

}  // namespace

// '/' separates the parts of a path, so a name holding one could not be found again. The unsigned
// cast lets UTF-8 bytes from 0x80 up pass; as negative chars they would count as below 0x20.
bool SceneLoader::valid_object_name(std::string_view name) {
  if (name.empty() || name.find('/') != std::string_view::npos) return false;
  // A control character (a NUL above all) would make a path that no look-up can write.
  for (char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  return true;
}

SceneLoader::Result SceneLoader::load_file(const std::string& path) const {
  std::string err;
  auto doc = JsonValue::parse_file(path, &err);
  if (!doc) {
    Result r;
    r.problems.push_back({path, "", "", "", err});
    return r;
  }
  return load_doc(*doc, path);
}

// `label` takes the place of the file name in each problem.
SceneLoader::Result SceneLoader::load_text(std::string_view text, const std::string& label) const {
  std::string err;
  auto doc = JsonValue::parse(text, &err);
  if (!doc) {
    Result r;
    r.problems.push_back({label, "", "", "", "not valid JSON: " + err});
    return r;
  }
  return load_doc(*doc, label);
}

// Works in a fixed order: build all objects, bound their depth, bind the references, then drop
// everything if a problem was found. Callers can therefore take the roots as complete whenever
// ok() is true.
SceneLoader::Result SceneLoader::load_doc(const JsonValue& doc, const std::string& label) const {
  Result r;
  FileContext ctx(label, r.problems);
  if (!doc.is_object()) {
    r.problems.push_back({label, "", "", "", "expected an object with \"objects\""});
    return r;
  }
  const JsonValue* objects = nullptr;
  for (const auto& [key, v] : doc.members()) {
    // An unknown key is noted and reading goes on; "scene" and "comment" are accepted and ignored.
    if (key == "objects") objects = &v;
    else if (key != "scene" && key != "comment") r.problems.push_back({label, "", "", key, "unknown key (expected objects)"});
  }
  if (!objects || !objects->is_array()) {
    r.problems.push_back({label, "", "", "objects", "expected an array of objects"});
    return r;
  }
  Builder b(world_, ctx);
  for (size_t i = 0; i < objects->size(); ++i)
    if (auto o = b.object((*objects)[i], "")) r.roots.push_back(std::move(o));
  // Templates placed inside templates could nest without end: the whole tree is bounded.
  bool too_deep = false;
  for (auto& root : r.roots)
    if (tree_depth(*root) > kMaxObjectDepth) {
      too_deep = true;
      r.problems.push_back({label, root->name(), "", "",
                            "objects nested more than " + std::to_string(kMaxObjectDepth) + " levels deep"});
    }
  if (too_deep) {
    // This destroys the objects that the pending references name as owners, so the return has to
    // come before the binding loop.
    r.roots.clear();
    return r;
  }
  // All roots exist by now, so a reference may point forward in the file or into another root.
  for (Pending& p : ctx.pending) {
    GameObject* target = resolve(r.roots, p.owner, p.path);
    LoadProblem where = p.where;
    if (!target) {
      where.message = "the path \"" + p.path + "\" points nowhere";
      r.problems.push_back(where);
      continue;
    }
    // Bind answers with an empty string on success, otherwise with the reason the target does not
    // fit.
    std::string problem = p.bind(*target);
    if (!problem.empty()) {
      where.message = "\"" + p.path + "\" " + problem;
      r.problems.push_back(where);
    }
  }
  // References bound so far may point between these objects, so they are dropped together, never
  // in part.
  if (!r.problems.empty()) r.roots.clear();
  return r;
}

}  // namespace nr
