// A world with a UI system on an 800 x 600 screen, and small builders of scene JSON for widgets.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "ui_recorder.h"

namespace nr::test {

class UiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    log::set_stderr(false);
    ui = &UiSystem::of(world);
    ui->set_screen_size({800, 600});
    UiRecorder::calls().clear();
  }
  void TearDown() override { log::set_stderr(true); }

  // Loads scene JSON ({"objects": [...]}) into the world; the problems, empty when it loaded.
  std::vector<LoadProblem> load(const std::string& objects_json) {
    auto r = SceneLoader(world).load_text("{\"objects\": [" + objects_json + "]}", "ui-test");
    if (r.ok()) world.adopt(std::move(r.roots));
    return r.problems;
  }
  void load_ok(const std::string& objects_json) {
    auto problems = load(objects_json);
    for (auto& p : problems) ADD_FAILURE() << p.to_string();
  }
  GameObject& at(const std::string& path) {
    GameObject* o = world.find_path(path, true);
    EXPECT_NE(o, nullptr) << path;
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  template <class T>
  T& get(const std::string& path) {
    T* c = at(path).get_component<T>();
    if (!c) throw std::runtime_error("no component on " + path);
    return *c;
  }

  World world;
  UiSystem* ui = nullptr;
};

// An object's JSON: name, components (JSON objects, comma-separated) and children.
inline std::string object(const std::string& name, const std::string& components, const std::string& children = "",
                          bool active = true) {
  return "{\"name\": \"" + name + "\", \"active\": " + (active ? "true" : "false") + ", \"components\": [" +
         components + "], \"children\": [" + children + "]}";
}

inline std::string canvas(const std::string& fields = "\"referenceResolution\": [800, 600]") {
  return "{\"type\": \"Canvas\", \"fields\": {" + fields + "}}";
}

// A RectTransform placing the widget at screen pixels [x0, x1) x [y0, y1) of an 800 x 600 canvas
// at scale 1 (canvas units run up from the bottom, screen pixels down from the top).
inline std::string rect_px(float x0, float y0, float x1, float y1) {
  auto n = [](float v) { return std::to_string(v); };
  return "{\"type\": \"RectTransform\", \"fields\": {\"anchorMin\": [0, 0], \"anchorMax\": [0, 0], \"offsetMin\": [" +
         n(x0) + ", " + n(600 - y1) + "], \"offsetMax\": [" + n(x1) + ", " + n(600 - y0) + "]}}";
}

inline std::string image(const std::string& fields = "") {
  return "{\"type\": \"Image\", \"fields\": {" + fields + "}}";
}

// A button whose click says its own name to the recorder at `recorder` (an object path).
inline std::string button_saying(const std::string& word, const std::string& recorder = "Recorder",
                                 const std::string& more_fields = "") {
  return "{\"type\": \"Button\", \"fields\": {" + more_fields + (more_fields.empty() ? "" : ", ") +
         "\"onClick\": [{\"target\": \"" + recorder +
         "\", \"component\": \"UiRecorder\", \"operation\": \"Say\", \"argument\": \"" + word + "\"}]}}";
}

inline std::string recorder_object(const std::string& name = "Recorder") {
  return object(name, "{\"type\": \"UiRecorder\"}");
}

}  // namespace nr::test
