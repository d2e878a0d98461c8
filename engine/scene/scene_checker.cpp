// SceneChecker: the problems of every scene and template, as `nightrun --check` prints them.
#include "engine/scene/scene_checker.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/world.h"
#include "engine/reflect/type_info.h"
#include "engine/scene/layer_table.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/template_library.h"

namespace nr {

namespace {

// Collects over a whole value: one null reference among many turns the flag on and nothing turns
// it off, so each value under test needs a fresh visitor.
class Unset : public RefVisitor {
 public:
  bool unset = false;
  void reference(bool was_set, bool) override { unset |= !was_set; }
};

// An array the component indexes by position: enough entries, and the indexed ones set.
void check_indexed(const FieldInfo& f, const void* value, LoadProblem p, std::vector<std::string>& out) {
  // With min_size 3 and two entries, this reports "needs at least 3 entries, has 2" and still goes
  // on to test entries 0 and 1.
  const long n = f.codec->count(value);
  if (n < f.min_size) {
    p.message = "needs at least " + std::to_string(f.min_size) + (f.min_size == 1 ? " entry" : " entries") +
                ", has " + std::to_string(n);
    out.push_back(p.to_string());
  }
  // Entries past min_size may be null; just the ones the component indexes by position must be
  // set.
  for (long i = 0; i < n && i < f.min_size; ++i) {
    Unset v;
    f.codec->visit_at(value, size_t(i), v);
    if (!v.unset) continue;
    // A copy per entry keeps the index from piling up in the field name: "panels[0]", then
    // "panels[1]".
    LoadProblem e = p;
    e.field += "[" + std::to_string(i) + "]";
    e.message = "not set";
    out.push_back(e.to_string());
  }
}

// `roots` is the scene's top-level objects, null for a template (which has no scene of its own).
void check_tree(const GameObject& o, const std::string& file, const std::vector<const GameObject*>* roots,
                std::vector<std::string>& out) {
  // Walks the object, then its children, adding to one shared list. Trees built by SceneLoader are
  // at most kMaxObjectDepth levels deep, which bounds the recursion for them.
  for (auto& c : o.components()) {
    for (const FieldInfo& f : c->type().fields) {
      const void* value = f.in(static_cast<const void*>(c.get()));
      if (f.required()) {
        Unset v;
        f.codec->visit(value, v);
        if (v.unset)
          out.push_back(LoadProblem{file, o.path(), c->type().name, f.name, "a required reference is not set"}.to_string());
      }
      if (f.min_size > 0) check_indexed(f, value, LoadProblem{file, o.path(), c->type().name, f.name, ""}, out);
    }
    std::vector<std::string> problems;
    c->check_data(problems);
    // Checks that look across the whole scene need its top-level objects, so a template skips
    // them.
    if (roots) c->check_scene(*roots, problems);
    for (auto& p : problems) out.push_back(LoadProblem{file, o.path(), c->type().name, "", p}.to_string());
  }
  for (size_t i = 0; i < o.child_count(); ++i) check_tree(*o.child(i), file, roots, out);
}

}  // namespace

// A file with load problems comes back without roots, so the tree checks add nothing until those
// are solved. The objects live in `r` and are destroyed on return; `out` keeps text alone.
std::vector<std::string> SceneChecker::check_scene_file(const std::string& path) {
  std::vector<std::string> out;
  SceneLoader::Result r = SceneLoader(world_).load_file(path);
  for (auto& p : r.problems) out.push_back(p.to_string());
  std::vector<const GameObject*> roots;
  for (auto& root : r.roots) roots.push_back(root.get());
  for (auto& root : r.roots) check_tree(*root, path, &roots, out);
  return out;
}

std::vector<std::string> SceneChecker::check_all() {
  std::vector<std::string> out;
  namespace fs = std::filesystem;
  for (const std::string& p : world_.layers().problems()) out.push_back(p);
  for (const std::string& p : world_.scenes().build_problems()) out.push_back(p);
  std::error_code ec;
  std::vector<std::string> files;
  const std::string dir = world_.data_dir() + "/scenes";
  // A failed increment sets `ec` and ends the loop; the files found up to then are still checked
  // and the failure is reported below.
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::end(it); it.increment(ec)) {
    const fs::directory_entry& e = *it;
    if (e.path().extension() != ".json" || e.path().stem() == "build") continue;
    // A separate error code keeps trouble with one entry from ending the listing.
    std::error_code type_ec;
    if (e.is_regular_file(type_ec))
      files.push_back(e.path().string());
    else
      out.push_back(e.path().string() + ": not a regular file");
  }
  if (ec) out.push_back(dir + ": cannot list the folder (" + ec.message() + ")");
  // Directory order is unspecified; sorting gives the same report on each run.
  std::sort(files.begin(), files.end());
  for (auto& f : files) {
    auto p = check_scene_file(f);
    out.insert(out.end(), p.begin(), p.end());
  }
  // Every build entry must have its file.
  for (size_t i = 0; i < world_.scenes().build_list().size(); ++i) {
    const std::string& n = world_.scenes().build_list()[i];
    // A null entry keeps its number for a scene this build does not carry.
    if (n.empty()) continue;
    std::error_code type_ec;
    if (!fs::is_regular_file(world_.scenes().scene_file(n), type_ec))
      out.push_back(dir + "/build.json: build number " + std::to_string(i) + " (\"" + n + "\") has no scene file");
  }
  for (const std::string& t : world_.templates().names()) {
    // check() comes before get(): it records a failure, so get() then returns null without logging
    // the same problems again.
    for (auto& p : world_.templates().check(t)) out.push_back(p.to_string());
    if (const GameObject* root = world_.templates().get(t))
      check_tree(*root, world_.data_dir() + "/templates/" + t + ".json", nullptr, out);
  }
  return out;
}

}  // namespace nr
