// InspectorPanel: the live inspector on screen (F1 in the window opens and closes it). A panel
// over everything: the object tree on the left (a tap on a row chooses the object and opens or
// closes it), the chosen object's components and fields on the right with live values and
// − / + to step plain fields, and a bar with the time scale, Pause, Step (one frame), Slower,
// Faster, Shapes (every collider drawn see-through where it is: green solid, amber trigger) and
// Fold (the panel down to its bar, so the scene shows). It exists only while open: closed, nothing of it is called or allocated (refreshes()
// counts its frames).
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/inspect/inspector_model.h"
#include "engine/physics/collider.h"
#include "engine/reflect/type_builder.h"

namespace nr {

class InspectorPanel : public Component {
  NR_COMPONENT(InspectorPanel, Component)

 public:
  static constexpr int kTreeRows = 24;
  static constexpr int kFieldRows = 24;
  static constexpr const char* kObjectName = "Inspector";

  // Opens the panel over the running scene, or closes it. True when it is open afterwards.
  static bool toggle(World& world);
  static InspectorPanel* find(World& world);
  // Frames the panel has refreshed, in this process.
  static uint64_t refreshes() { return refreshes_; }

  InspectorModel& model();

  void Row(int i);
  void Less(int i);
  void More(int i);
  void ScrollTree(int d);
  void ScrollFields(int d);
  void Pause();
  void Step();
  void Slower();
  void Faster();
  void Shapes();
  // Folds the panel down to its bar (the scene shows, with its shapes) or opens it again.
  void Fold();
  static constexpr const char* kShapesName = "InspectorShapes";

  void update() override;
  static void reflect(TypeBuilder<InspectorPanel>& t);

 private:
  void step_field(int i, int direction);
  void set_text(const std::string& path, const std::string& text);
  void place_shapes();
  void remove_shapes();
  void on_destroy() override { remove_shapes(); }

  std::unique_ptr<InspectorModel> model_;
  int tree_top_ = 0, field_top_ = 0;
  float running_scale_ = 1;  // the time scale to go back to from Pause
  bool paused_ = false;
  int step_frames_ = 0;
  std::string message_;
  // Each collider drawn, and its drawing (a see-through primitive that follows it).
  std::vector<std::pair<Ref<Collider>, Ref<GameObject>>> shapes_;
  bool shapes_on_ = false;
  bool folded_ = false;
  static inline uint64_t refreshes_ = 0;
};

}  // namespace nr
