// SceneManager: loading scenes by name or number, at once or over frames, at the end of a frame.
#include "engine/scene/scene_manager.h"

#include <filesystem>

#include "engine/core/world.h"
#include "engine/json/json_value.h"
#include "engine/log/log.h"

namespace nr {

SceneManager::SceneManager(World& world) : world_(world) { read_build_list(); }

void SceneManager::read_build_list() {
  std::string path = world_.data_dir() + "/scenes/build.json";
  // Each problem is both kept for the checker and logged at once.
  auto problem = [&](const std::string& what) {
    build_problems_.push_back(path + ": " + what);
    log::error("{}", build_problems_.back());
  };
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    // No build list: scenes load by file only (tests); --check says so.
    build_problems_.push_back(path + ": cannot open the file");
    return;
  }
  std::string err;
  auto doc = JsonValue::parse_file(path, &err);
  if (!doc) return problem(err);
  const JsonValue* list = doc->is_object() ? doc->find("scenes") : nullptr;
  if (!list || !list->is_array()) return problem("expected {\"scenes\": [names]}");
  // Each element adds exactly one entry, even a bad one, so index and build number stay equal:
  // ["Splash", null, "MainMenu"] leaves MainMenu at 2.
  for (size_t i = 0; i < list->size(); ++i) {
    const JsonValue& v = (*list)[i];
    // A null entry keeps its number for a scene this build does not carry.
    if (v.is_string() && SceneLoader::valid_name(v.as_string())) {
      build_.push_back(v.as_string());
    } else {
      if (!v.is_null())
        problem("build number " + std::to_string(i) + ": expected a scene name or null, got " +
                (v.is_string() ? "\"" + v.as_string().substr(0, 60) + "\"" : std::string(v.kind_name())));
      build_.emplace_back();
    }
  }
}

std::string SceneManager::scene_file(std::string_view name) const {
  return world_.data_dir() + "/scenes/" + std::string(name) + ".json";
}

// A name listed twice gives its first number. The empty name is refused because null entries are
// stored as empty strings.
int SceneManager::build_index_of(std::string_view name) const {
  for (size_t i = 0; i < build_.size(); ++i)
    if (!name.empty() && build_[i] == name) return int(i);
  return -1;
}

// A number out of range and a null entry both give an empty name, which callers treat as not
// loadable.
std::string SceneManager::name_of(int build_index) const {
  if (build_index < 0 || size_t(build_index) >= build_.size()) return {};
  return build_[size_t(build_index)];
}

bool SceneManager::known(std::string_view name) const {
  if (build_index_of(name) >= 0 && SceneLoader::valid_name(name)) return true;
  log::error("Scene '{}' couldn't be loaded because it has not been added to the build", name);
  return false;
}

// Just notes the request; end_of_frame() does the work. The last valid request wins: it replaces
// an earlier name and drops an asynchronous load, while an unknown name leaves both as they were.
void SceneManager::load(std::string_view name) {
  if (!known(name)) return;
  pending_ = std::string(name);
  async_.reset();
}

void SceneManager::load(int build_index) {
  std::string n = name_of(build_index);
  if (n.empty()) {
    log::error("Scene with build index {} couldn't be loaded: the build has {} scenes", build_index, build_.size());
    return;
  }
  load(n);
}

// The caller gets a handle even on failure, already marked done and failed, so a loop waiting for
// is_done() ends.
std::shared_ptr<const AsyncLoad> SceneManager::load_async(std::string_view name) {
  auto op = std::make_shared<AsyncLoad>();
  op->scene_ = std::string(name);
  if (!known(name)) {
    op->failed_ = true;
    op->done_ = true;
    return op;
  }
  pending_.clear();
  async_ = op;
  return op;
}

std::shared_ptr<const AsyncLoad> SceneManager::load_async(int build_index) {
  std::string n = name_of(build_index);
  if (n.empty()) {
    log::error("Scene with build index {} couldn't be loaded: the build has {} scenes", build_index, build_.size());
    auto op = std::make_shared<AsyncLoad>();
    op->failed_ = op->done_ = true;
    return op;
  }
  return load_async(n);
}

// The result is tested before anything is destroyed, which is what lets the running scene stay
// after a failed load.
bool SceneManager::switch_to(const std::string& name, SceneLoader::Result r) {
  if (!r.ok()) {
    for (auto& p : r.problems) log::error("{}", p.to_string());
    log::error("Scene '{}' was not loaded; '{}' stays", name, active_);
    return false;
  }
  world_.destroy_scene_objects();
  // Set before the two calls below, so code they run reads the new scene's name.
  active_ = name;
  world_.on_scene_loaded();
  world_.adopt(std::move(r.roots));
  return true;
}

bool SceneManager::load_now(std::string_view name) {
  if (!known(name)) return false;
  std::string n(name);
  return switch_to(n, SceneLoader(world_).load_file(scene_file(n)));
}

bool SceneManager::load_file_now(const std::string& path, std::vector<LoadProblem>* problems) {
  SceneLoader::Result r = SceneLoader(world_).load_file(path);
  // Copied here because `r` is moved away below.
  if (problems) *problems = r.problems;
  // The file's stem becomes the active name: "levels/Test1.json" gives "Test1", whether or not the
  // build list has it.
  std::string n = std::filesystem::path(path).stem().string();
  return switch_to(n, std::move(r));
}

// A plain load finishes in one call. An asynchronous one takes three: the first reads the file
// (progress 0.75), the second just moves progress to 0.9, the third switches scenes and sets 1.
void SceneManager::end_of_frame() {
  if (!pending_.empty()) {
    std::string n = std::move(pending_);
    // Emptied before the switch, so a load requested while switching is kept for the next frame's
    // end.
    pending_.clear();
    switch_to(n, SceneLoader(world_).load_file(scene_file(n)));
    return;
  }
  if (!async_) return;
  AsyncLoad& op = *async_;
  // One stage per frame: read and check the file, then hand over at the next frame's end.
  if (op.stage_ == 0) {
    op.staged_ = SceneLoader(world_).load_file(scene_file(op.scene_));
    op.progress_ = 0.75f;
    op.stage_ = 1;
    if (!op.staged_.ok()) {
      for (auto& p : op.staged_.problems) log::error("{}", p.to_string());
      log::error("Scene '{}' was not loaded; '{}' stays", op.scene_, active_);
      op.failed_ = op.done_ = true;
      // This may free the object behind `op` if the caller kept no handle, so nothing may use `op`
      // afterwards.
      async_.reset();
    }
    return;
  }
  if (op.stage_ == 1) {
    op.progress_ = 0.9f;
    op.stage_ = 2;
    return;
  }
  // `keep` holds the load alive while async_ is cleared ahead of the switch; a new load started
  // during the switch then survives. The staged result had no problems, or stage 0 would have
  // ended the load.
  std::shared_ptr<AsyncLoad> keep = async_;
  async_.reset();
  switch_to(keep->scene_, std::move(keep->staged_));
  keep->progress_ = 1.0f;
  keep->done_ = true;
}

}  // namespace nr
