// TemplateLibrary: loading templates once, checking them and making copies.
#include "engine/scene/template_library.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/scene/scene_loader.h"

namespace nr {

// The library owns the returned tree, and the pointer ends when add() replaces that name. A
// failure is logged on the first call; later calls return null quietly.
const GameObject* TemplateLibrary::get(std::string_view name) {
  if (auto it = loaded_.find(name); it != loaded_.end()) return it->second.get();
  if (failed_.count(name)) return nullptr;
  auto problems = check(name);
  if (!problems.empty()) {
    for (auto& p : problems) log::error("{}", p.to_string());
    return nullptr;
  }
  auto it = loaded_.find(name);
  return it == loaded_.end() ? nullptr : it->second.get();
}

// Loads on first use and remembers the outcome either way, so a failed template is not read again
// until add() clears it.
std::vector<LoadProblem> TemplateLibrary::check(std::string_view name) {
  std::string file = world_.data_dir() + "/templates/" + std::string(name) + ".json";
  if (auto it = failed_.find(name); it != failed_.end()) return it->second;
  if (loaded_.count(name)) return {};
  std::vector<LoadProblem> problems;
  if (!SceneLoader::valid_name(name)) {
    problems.push_back({std::string(name), "", "", "", "not a valid template name"});
  } else if (std::find(loading_.begin(), loading_.end(), name) != loading_.end()) {
    problems.push_back({file, "", "", "template", "the template contains itself"});
  } else {
    // load_file comes back into get() for templates inside this one. If A holds B and B holds A,
    // the list is [A, B] when A is asked for again, which ends the recursion.
    loading_.emplace_back(name);
    SceneLoader::Result r = SceneLoader(world_).load_file(file);
    loading_.pop_back();
    problems = std::move(r.problems);
    if (problems.empty() && r.roots.size() != 1)
      problems.push_back({file, "", "", "objects", "a template holds exactly one root object"});
    if (problems.empty()) {
      loaded_.emplace(std::string(name), std::move(r.roots.front()));
      return {};
    }
  }
  // emplace keeps an existing entry, so in such a cycle the stored problem for A remains "contains
  // itself".
  failed_.emplace(std::string(name), problems);
  return problems;
}

std::vector<std::string> TemplateLibrary::names() const {
  std::vector<std::string> out;
  std::error_code ec;
  std::filesystem::path dir = world_.data_dir() + "/templates";
  for (auto it = std::filesystem::recursive_directory_iterator(dir, ec); !ec && it != std::filesystem::end(it);
       it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".json") continue;
    // "props/lamp.json" becomes "props/lamp", with '/' on every platform, as valid_name demands.
    auto rel = std::filesystem::relative(it->path(), dir).replace_extension("").generic_string();
    out.push_back(rel);
  }
  std::sort(out.begin(), out.end());
  return out;
}

void TemplateLibrary::add(std::string name, std::unique_ptr<GameObject> root) {
  // check() looks at failures first, so an old one would hide the new tree. It must also run
  // before `name` is moved from.
  failed_.erase(name);
  loaded_[std::move(name)] = std::move(root);
}

}  // namespace nr
