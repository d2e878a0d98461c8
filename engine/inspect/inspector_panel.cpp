/*
 * Shows a live inspector inside the running world, built from ordinary scene objects.
 * InspectorPanel::toggle writes the whole panel as scene JSON, loads it and hands its roots to the
 * world; a second call destroys it. The buttons name operations that reflect registers, and these
 * change the scroll offsets, the model's selection and fields, the time scale or the drawn
 * collider shapes. update then copies the model's rows into a fixed set of labels: slot i shows
 * row i plus the scroll offset, and clicks are mapped back with the same sum. While paused,
 * running_scale_ holds the speed to return to.
 */
#include "engine/inspect/inspector_panel.h"

#include <algorithm>
#include <fmt/format.h>

#include "engine/core/world.h"
#include "engine/json/json_value.h"
#include "engine/log/log.h"
#include "engine/render/primitive_mesh.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/text.h"

namespace nr {

NR_REGISTER_COMPONENT(InspectorPanel)

namespace {

constexpr float kRowHeight = 26;
constexpr float kTop = 672;  // under the bar

// Both anchors are [0, 0], so the offsets are plain corner coordinates within the parent. Doubled
// braces in these format strings come out as single ones.
std::string rect(float x0, float y0, float x1, float y1) {
  return fmt::format(
      R"({{"type": "RectTransform", "fields": {{"anchorMin": [0, 0], "anchorMax": [0, 0], "offsetMin": [{}, {}], "offsetMax": [{}, {}]}}}})",
      x0, y0, x1, y1);
}

std::string image(const char* color) {
  return fmt::format(R"({{"type": "Image", "fields": {{"color": {}}}}})", color);
}

// Name and text go into the JSON unescaped, so neither may hold a quote or a backslash.
std::string label(const std::string& name, float x0, float y0, float x1, float y1, int size, const char* text = "") {
  return fmt::format(
      R"({{"name": "{}", "components": [{}, {{"type": "Text", "fields": {{"text": "{}", "fontSize": {}, "alignment": "MiddleLeft", "color": [0.92, 0.95, 1, 1]}}}}]}})",
      name, rect(x0, y0, x1, y1), text, size);
}

// The click target is spelled out as Inspector while panel_json names the root with kObjectName,
// so the two must agree, and `op` must be a name registered in reflect. The caption is a child
// called Label, placed relative to the button; update reaches the tree captions by that name.
std::string button(const std::string& name, float x0, float y0, float x1, float y1, const char* op, int arg,
                   const char* caption, const char* color = "[0.2, 0.26, 0.34, 0.95]") {
  return fmt::format(
      R"({{"name": "{}", "components": [{}, {}, {{"type": "Button", "fields": {{"onClick": [{{"target": "Inspector", "component": "InspectorPanel", "operation": "{}", "argument": {}}}]}}}}], "children": [{}]}})",
      name, rect(x0, y0, x1, y1), image(color), op, arg, label("Label", 4, 0, x1 - x0 - 2, y1 - y0, 15, caption));
}

// The same for operations that take no argument: the onClick entry leaves it out.
std::string button0(const std::string& name, float x0, float y0, float x1, float y1, const char* op, const char* caption) {
  return fmt::format(
      R"({{"name": "{}", "components": [{}, {}, {{"type": "Button", "fields": {{"onClick": [{{"target": "Inspector", "component": "InspectorPanel", "operation": "{}"}}]}}}}], "children": [{}]}})",
      name, rect(x0, y0, x1, y1), image("[0.2, 0.26, 0.34, 0.95]"), op, label("Label", 6, 0, x1 - x0 - 2, y1 - y0, 15, caption));
}

// The panel as scene data: a canvas over every other, the bar, the tree and the field rows.
std::string panel_json() {
  std::string items;
  auto add = [&](const std::string& o) { items += (items.empty() ? "" : ", ") + o; };
  add(fmt::format(R"({{"name": "Bar", "components": [{}, {}]}})", rect(0, 680, 1000, 720), image("[0.03, 0.05, 0.08, 0.97]")));
  add(fmt::format(R"({{"name": "Back", "components": [{}, {}]}})", rect(0, 0, 1000, 680), image("[0.03, 0.05, 0.08, 0.97]")));
  add(label("Title", 10, 684, 240, 716, 18, "Inspector (F1 closes)"));
  add(label("Scale", 250, 684, 420, 716, 16));
  add(button0("Pause", 430, 688, 520, 714, "Pause", "Pause"));
  add(button0("Step", 528, 688, 600, 714, "Step", "Step"));
  add(button0("Slower", 608, 688, 690, 714, "Slower", "Slower"));
  add(button0("Faster", 698, 688, 780, 714, "Faster", "Faster"));
  add(button0("Shapes", 788, 688, 870, 714, "Shapes", "Shapes"));
  add(button0("Fold", 878, 688, 950, 714, "Fold", "Fold"));
  add(label("Message", 460, 2, 1000, 30, 14));
  add(button("TreeUp", 420, kTop - 2, 450, kTop + 10, "ScrollTree", -8, "^"));
  add(button("TreeDown", 420, 8, 450, 34, "ScrollTree", 8, "v"));
  add(button("FieldsUp", 960, kTop - 2, 990, kTop + 10, "ScrollFields", -8, "^"));
  add(button("FieldsDown", 960, 8, 990, 34, "ScrollFields", 8, "v"));
  for (int i = 0; i < InspectorPanel::kTreeRows; ++i) {
    // Rows go down from kTop, 24 high with a gap of 2: row 0 spans 648 to 672, row 1 spans 622 to
    // 646.
    const float y1 = kTop - i * kRowHeight, y0 = y1 - kRowHeight + 2;
    // The caption starts empty and is filled by update; the argument is the slot number, not the
    // tree row.
    add(button(fmt::format("Tree{}", i), 8, y0, 412, y1, "Row", i, "", "[0.1, 0.13, 0.18, 0.9]"));
  }
  for (int i = 0; i < InspectorPanel::kFieldRows; ++i) {
    const float y1 = kTop - i * kRowHeight, y0 = y1 - kRowHeight + 2;
    add(label(fmt::format("Field{}", i), 460, y0, 880, y1, 14));
    add(button(fmt::format("Less{}", i), 884, y0, 916, y1, "Less", i, "-"));
    add(button(fmt::format("More{}", i), 920, y0, 952, y1, "More", i, "+"));
  }
  return fmt::format(
      R"({{"objects": [{{"name": "{}", "components": [{{"type": "Canvas", "fields": {{"referenceResolution": [1280, 720], "sortingOrder": 10000}}}}, {{"type": "InspectorPanel"}}], "children": [{}]}}]}})",
      InspectorPanel::kObjectName, items);
}

// A value as a person reads it: numbers to four places, long values cut short.
void shorten(const JsonValue& v, std::string& out) {
  // The format keeps four significant digits: 3.14159 becomes 3.142 and 12345.6 becomes 1.235e+04.
  // Whole numbers go through dump and keep all their digits.
  if (v.is_number() && !v.is_integer()) {
    out += fmt::format("{:.4g}", v.as_number());
  } else if (v.is_array()) {
    out += '[';
    for (size_t i = 0; i < v.size(); ++i) {
      if (i) out += ", ";
      shorten(v[i], out);
    }
    out += ']';
  } else {
    out += v.dump();
  }
}

// Text that does not parse is shown as it stands. Anything over 52 bytes is cut to 49 plus three
// dots, which makes 52 again.
std::string readable(const std::string& value) {
  std::string out;
  if (auto v = JsonValue::parse(value)) shorten(*v, out);
  else out = value;
  return out.size() > 52 ? out.substr(0, 49) + "..." : out;
}

}  // namespace

// Looks at roots only, and needs both the name and the component, so another root with the same
// name is passed over.
InspectorPanel* InspectorPanel::find(World& world) {
  for (size_t i = 0; i < world.root_count(); ++i)
    if (GameObject* o = world.root(i); o->name() == kObjectName)
      if (auto* p = o->get_component<InspectorPanel>()) return p;
  return nullptr;
}

// Returns whether the panel is open afterwards; a failed load logs its problems and returns false.
bool InspectorPanel::toggle(World& world) {
  if (InspectorPanel* open = find(world)) {
    // Play goes on at the speed it had.
    if (open->paused_) world.set_time_scale(open->running_scale_);
    world.destroy(open->object());
    return false;
  }
  auto r = SceneLoader(world).load_text(panel_json(), "inspector");
  if (!r.ok()) {
    for (const auto& p : r.problems) log::error("inspector: {}", p.to_string());
    return false;
  }
  world.adopt(std::move(r.roots));
  // find searches the world's roots, so this has to follow adopt.
  if (InspectorPanel* p = find(world)) world.dont_destroy_on_load(p->object());
  return true;
}

InspectorModel& InspectorPanel::model() {
  if (!model_) model_ = std::make_unique<InspectorModel>(world());
  return *model_;
}

// A label is written only when its text differs, since update calls this for each slot on each
// refresh. A path that leads to no object or no Text is passed over silently.
void InspectorPanel::set_text(const std::string& path, const std::string& text) {
  if (GameObject* o = world().find_path(std::string(kObjectName) + "/" + path, true))
    if (auto* t = o->get_component<Text>(); t && t->text() != text) t->set_text(text);
}

void InspectorPanel::Row(int i) {
  const auto rows = model().tree();
  // A sum below zero would wrap to a huge index; the test of `i` and the bounds check below stop
  // that, and also clicks on blank slots.
  const size_t at = size_t(tree_top_ + i);
  if (i < 0 || at >= rows.size()) return;
  model().select(rows[at].path);
  // One click both selects and opens or closes. `rows` is a copy made before the change, so its
  // path is still good here.
  if (rows[at].has_children) model().toggle(rows[at].path);
  // The chosen object may be another one now, so its fields are shown from the top.
  field_top_ = 0;
}

void InspectorPanel::step_field(int i, int direction) {
  if (i < 0) return;
  // A slot past the last field is refused by nudge itself, which returns a message. A step that
  // works returns an empty string and so clears the message of an earlier one.
  const std::string why = model().nudge(size_t(field_top_ + i), direction);
  message_ = why;
  if (!why.empty()) log::warn("inspector: {}", why);
}
void InspectorPanel::Less(int i) { step_field(i, -1); }
void InspectorPanel::More(int i) { step_field(i, +1); }

// Only the lower end is held here; update holds the upper end, where the number of rows is known.
void InspectorPanel::ScrollTree(int d) { tree_top_ = std::max(0, tree_top_ + d); }
void InspectorPanel::ScrollFields(int d) { field_top_ = std::max(0, field_top_ + d); }

void InspectorPanel::Pause() {
  if (!paused_) {
    // The speed must be read before it is set to 0, or there would be nothing to return to.
    running_scale_ = world().time().time_scale;
    world().set_time_scale(0);
  } else {
    world().set_time_scale(running_scale_);
  }
  paused_ = !paused_;
  // Drops a step still under way. Otherwise, when Pause is pressed to resume play during a step,
  // the next update would stop the world again.
  step_frames_ = 0;
}

// When the world is playing, Pause runs first to store the speed. paused_ stays true through the
// step, so the panel still reads as paused and Slower and Faster still change the stored speed.
void InspectorPanel::Step() {
  if (!paused_) Pause();
  // The next frame runs at the speed play had; this panel stops it again after it.
  world().set_time_scale(running_scale_);
  step_frames_ = 1;
}

// Halves the speed down to a sixteenth: 1, 0.5, 0.25, 0.125, 0.0625. While paused only the stored
// speed changes, so the world stays stopped.
void InspectorPanel::Slower() {
  const float s = paused_ ? running_scale_ : world().time().time_scale;
  const float next = std::max(0.0625f, s / 2);
  if (paused_) running_scale_ = next;
  else world().set_time_scale(next);
}

// Doubles the speed up to World::kMaxTimeScale, with the same split between stored and live speed
// as Slower.
void InspectorPanel::Faster() {
  const float s = paused_ ? running_scale_ : world().time().time_scale;
  const float next = std::min(World::kMaxTimeScale, s * 2);
  if (paused_) running_scale_ = next;
  else world().set_time_scale(next);
}

void InspectorPanel::Shapes() {
  if (shapes_on_) {
    remove_shapes();
    return;
  }
  shapes_on_ = true;
  GameObject& root = world().create_object(kShapesName);
  // The colliders are collected once, when the shapes are switched on; one added later is drawn
  // after switching off and on again.
  for (Collider* c : world().find_objects_of_type<Collider>()) {
    const Collider::Shape s = c->shape();
    // A mesh collider has no matching primitive among those used here, so it is not drawn.
    if (s.kind == Collider::Shape::Kind::mesh) continue;
    GameObject& o = world().create_object(c->object().name(), &root);
    auto& m = o.add_component<PrimitiveMesh>();
    switch (s.kind) {
      case Collider::Shape::Kind::box: m.shape = PrimitiveShape::box; m.size = s.size; break;
      // Sizes are full widths, so radii are doubled: a sphere of radius 0.5 gets {1, 1, 1}, and a
      // capsule of radius 0.5 and height 2 gets {1, 2, 1}.
      case Collider::Shape::Kind::sphere: m.shape = PrimitiveShape::sphere; m.size = Vec3{1, 1, 1} * (2 * s.radius); break;
      default: m.shape = PrimitiveShape::capsule; m.size = {2 * s.radius, s.height, 2 * s.radius}; break;
    }
    // Triggers are amber and solid colliders green, both mostly see-through so that the object
    // inside stays visible.
    m.color = c->is_trigger() ? Color{1.0f, 0.75f, 0.1f, 0.35f} : Color{0.2f, 1.0f, 0.4f, 0.25f};
    shapes_.emplace_back(c, &o);
  }
  place_shapes();
}

void InspectorPanel::Fold() {
  folded_ = !folded_;
  // Children are matched by name, so a new control in the bar must be added here or it vanishes on
  // folding. Back is left out on purpose of the match: it hides together with the rows.
  static const char* const kBar[] = {"Bar", "Title", "Scale", "Pause", "Step", "Slower", "Faster", "Shapes", "Fold"};
  for (size_t i = 0; i < object().child_count(); ++i) {
    GameObject* c = object().child(i);
    bool in_bar = false;
    for (const char* n : kBar) in_bar = in_bar || c->name() == n;
    if (!in_bar) c->set_active(!folded_);
  }
}

// Both ends of a pair can be gone by now. Without the drawn object there is nothing to do; without
// the collider the drawn object is hidden and the rest is skipped.
void InspectorPanel::place_shapes() {
  for (auto& [collider, drawn] : shapes_) {
    Collider* c = collider.get();
    GameObject* o = drawn.get();
    if (!o) continue;
    o->set_active(c && c->object().active_in_hierarchy());
    if (!c) continue;
    const Transform& t = c->object().transform();
    const Vec3 scale = t.lossy_scale();
    const Vec3 centre = c->center();
    // The centre is in the collider's own space: it is scaled, then rotated, then added to the
    // position. With scale 2 and centre {0, 1, 0} the shape sits 2 units along the object's own y
    // axis.
    o->transform().set_position(t.position() + t.rotation() * Vec3{centre.x * scale.x, centre.y * scale.y, centre.z * scale.z});
    // A capsule lying along x or z: the drawn one stands along y.
    const int axis = c->shape().axis;
    const bool capsule = c->shape().kind == Collider::Shape::Kind::capsule;
    // Axis 1 is y and needs no turn. For axis 0 a quarter turn about z lays the capsule along x;
    // for the remaining axis a turn about x lays it along z. Its two ends are alike, so the
    // direction of the turn does not matter.
    const Quat lie = !capsule || axis == 1 ? Quat{} : axis == 0 ? Quat::axis_angle({0, 0, 1}, 90) : Quat::axis_angle({1, 0, 0}, 90);
    o->transform().set_rotation(t.rotation() * lie);
    o->transform().set_local_scale(scale);
  }
}

// The drawn objects all hang below the root named kShapesName, so only that root is looked for and
// destroyed.
void InspectorPanel::remove_shapes() {
  shapes_on_ = false;
  shapes_.clear();
  for (size_t i = 0; i < world().root_count(); ++i)
    if (GameObject* o = world().root(i); o->name() == kShapesName) world().destroy(*o);
}

void InspectorPanel::update() {
  ++refreshes_;
  if (shapes_on_) place_shapes();
  // Step sets the count to 1, so the first update after it brings it to 0 and stops the world. The
  // first test keeps the count from going below 0.
  if (step_frames_ > 0 && --step_frames_ == 0) world().set_time_scale(0);
  const auto tree = model().tree();
  // The largest offset still fills the last slot with the last row, and is 0 when all rows fit.
  // Closing a branch can shorten the tree, so the offset is pulled back on each update.
  const int max_top = std::max(0, int(tree.size()) - kTreeRows);
  tree_top_ = std::min(tree_top_, max_top);
  for (int i = 0; i < kTreeRows; ++i) {
    const size_t at = size_t(tree_top_ + i);
    // Slots beyond the last row get an empty text, which wipes what they showed before.
    std::string text;
    if (at < tree.size()) {
      const auto& r = tree[at];
      // Three blanks for each level, then "- " for open, "+ " for closed or two blanks for no
      // children, so that names line up. An open Door at depth 2 reads as six blanks and "- Door";
      // the selected row ends in "<".
      text = std::string(size_t(r.depth) * 3, ' ') + (r.has_children ? (r.open ? "- " : "+ ") : "  ") + r.name +
             (r.active ? "" : "  (inactive)") + (r.path == model().selected() ? "  <" : "");
    }
    set_text(fmt::format("Tree{}/Label", i), text);
  }
  const auto fields = model().fields();
  field_top_ = std::min(field_top_, std::max(0, int(fields.size()) - kFieldRows));
  for (int i = 0; i < kFieldRows; ++i) {
    const size_t at = size_t(field_top_ + i);
    std::string text;
    if (at < fields.size()) {
      const auto& f = fields[at];
      const std::string value = f.kind == InspectorModel::Kind::heading ? f.value : readable(f.value);
      text = f.kind == InspectorModel::Kind::heading ? f.component + " (" + value + ")" : "   " + f.field + " = " + value;
    }
    set_text(fmt::format("Field{}", i), text);
  }
  // While paused the world's own scale is 0 between steps, so the stored speed is shown, as in
  // "time x0.5 (paused)".
  const float shown = paused_ ? running_scale_ : world().time().time_scale;
  set_text("Scale", fmt::format("time x{:g}{}", shown, paused_ ? " (paused)" : ""));
  set_text("Message", message_);
}

// These names are the ones the buttons in panel_json carry as text, so renaming one means changing
// both. The first five take the button's number as their argument; the others take none.
void InspectorPanel::reflect(TypeBuilder<InspectorPanel>& t) {
  t.op("Row", &InspectorPanel::Row);
  t.op("Less", &InspectorPanel::Less);
  t.op("More", &InspectorPanel::More);
  t.op("ScrollTree", &InspectorPanel::ScrollTree);
  t.op("ScrollFields", &InspectorPanel::ScrollFields);
  t.op("Pause", &InspectorPanel::Pause);
  t.op("Step", &InspectorPanel::Step);
  t.op("Slower", &InspectorPanel::Slower);
  t.op("Faster", &InspectorPanel::Faster);
  t.op("Shapes", &InspectorPanel::Shapes);
  t.op("Fold", &InspectorPanel::Fold);
}

}  // namespace nr
