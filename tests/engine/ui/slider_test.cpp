// Slider events: only the player's drag or tap calls the value-changed handlers, with the value
// kept within the range and rounded; values set by code call none.
#include "ui_fixture.h"

namespace nr::test {
namespace {

// Tells apart the two ways a slider changes: the player's, through drag_slider, click and the
// pointer calls, and code's, through the setters. make() builds a slider with two handlers, so
// each change by the player must leave an Amount and a Ping, in that order, while the setters must
// leave nothing. The last test loads its own scene, where the handler brings a fixed argument. The
// recorder's list is the evidence throughout, so a test that reloads the scene clears it before
// acting.
class SliderEvents : public UiFixture {
 protected:
  // A horizontal slider over x 100..500 (its handle slides over that whole track), whose
  // handlers pass the value to Amount and then Ping.
  void make(const std::string& fields) {
    // The caller's fields go first, with a comma only when there are some, to keep the JSON valid.
    // The two area objects have no rectangle and so fill the slider, which gives the handle the
    // whole 400 pixel track.
    load_ok(
        recorder_object() + ", " +
        object("Canvas", canvas(),
               object("Volume",
                      rect_px(100, 280, 500, 320) + ", " + image() + ", {\"type\": \"Slider\", \"fields\": {" + fields +
                          (fields.empty() ? "" : ", ") +
                          "\"fillRect\": \"Canvas/Volume/Fill Area/Fill\", \"handleRect\": "
                          "\"Canvas/Volume/Slide Area/Handle\", \"onValueChanged\": ["
                          "{\"target\": \"Recorder\", \"component\": \"UiRecorder\", \"operation\": \"Amount\"},"
                          "{\"target\": \"Recorder\", \"component\": \"UiRecorder\", \"operation\": \"Ping\"}]}}",
                      object("Fill Area", "", object("Fill", "{\"type\": \"RectTransform\"}, " + image())) + ", " +
                          object("Slide Area", "", object("Handle", "{\"type\": \"RectTransform\"}, " + image())))));
  }
  // Looks the slider up on every call, because a reference kept across a reload would belong to
  // the scene already destroyed.
  Slider& slider() { return get<Slider>("Canvas/Volume"); }
};

// `start` is set by code and `drag` is the value the player asks for. An empty call list stands
// for a value that did not change or a drag that was refused.
struct DragCase {
  const char* what;
  const char* fields;
  float start;
  float drag;
  float expected;
  std::vector<std::string> calls;
};

TEST_F(SliderEvents, APlayersDragSetsTheKeptAndRoundedValueAndCallsTheHandlersWithIt) {
  // The result must be both whole and within the range. Asking for 12.2 of 10 gives 10. In the
  // range 0.5..2.5, 0.5 would round to the even 0, which lies below the minimum, so the value
  // becomes 1.
  const std::vector<DragCase> cases = {
      {"within the range", "", 0.5f, 0.25f, 0.25f, {"Amount(0.25)", "Ping()"}},
      {"above the maximum", "", 0.5f, 1.5f, 1, {"Amount(1)", "Ping()"}},
      {"below the minimum", "", 0.5f, -3, 0, {"Amount(0)", "Ping()"}},
      {"to the value it already has: no change, no call", "", 0.5f, 0.5f, 0.5f, {}},
      {"above the maximum it is at: no change", "", 1, 7, 1, {}},
      {"whole numbers: rounded down", "\"maxValue\": 10, \"wholeNumbers\": true", 0, 3.4f, 3, {"Amount(3)", "Ping()"}},
      {"whole numbers: a half to the even neighbour",
       "\"maxValue\": 10, \"wholeNumbers\": true",
       0,
       2.5f,
       2,
       {"Amount(2)", "Ping()"}},
      {"whole numbers: rounded up", "\"maxValue\": 10, \"wholeNumbers\": true", 0, 3.5f, 4, {"Amount(4)", "Ping()"}},
      {"whole numbers: kept within the range",
       "\"maxValue\": 10, \"wholeNumbers\": true",
       0,
       12.2f,
       10,
       {"Amount(10)", "Ping()"}},
      {"whole numbers: a change smaller than one is none", "\"maxValue\": 10, \"wholeNumbers\": true", 4, 4.3f, 4, {}},
      {"whole numbers: a half at the range's end rounds into the range",
       "\"minValue\": 0.5, \"maxValue\": 2.5, \"wholeNumbers\": true",
       2,
       0.5f,
       1,
       {"Amount(1)", "Ping()"}},
      {"not interactable: the drag is refused", "\"interactable\": false", 0.5f, 0.9f, 0.5f, {}},
  };
  for (const DragCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The old scene has to go first, as every case loads objects with the same paths.
    world.destroy_scene_objects();
    make(c.fields);
    slider().set_value(c.start);
    UiRecorder::calls().clear();
    bool took = ui->drag_slider(slider(), c.drag);
    // The return value says whether the drag was taken, not whether the value changed: dragging to
    // the value already held returns true and calls nothing.
    EXPECT_EQ(took, slider().interactable());
    EXPECT_FLOAT_EQ(slider().value(), c.expected);
    EXPECT_EQ(UiRecorder::calls(), c.calls);
  }
}

TEST_F(SliderEvents, AValueSetByCodeNeverCallsTheHandlers) {
  make("\"maxValue\": 10, \"value\": 14");
  EXPECT_FLOAT_EQ(slider().value(), 10) << "scene data outside the range is kept within it, silently";
  slider().set_value(3.7f);
  // A quarter of the range 0..10 is 2.5, and turning whole numbers on then rounds that half to the
  // even 2.
  slider().set_normalized_value(0.25f);
  EXPECT_FLOAT_EQ(slider().value(), 2.5f);
  slider().set_whole_numbers(true);
  EXPECT_FLOAT_EQ(slider().value(), 2) << "re-rounded";
  slider().set_max_value(1);
  EXPECT_FLOAT_EQ(slider().value(), 1) << "kept within the new range";
  slider().set_value(std::nanf(""));
  EXPECT_FLOAT_EQ(slider().value(), 1) << "a NaN is refused";
  // Here the refusal comes from the value, not the slider, which is interactable.
  EXPECT_FALSE(ui->drag_slider(slider(), std::nanf("")));
  // Runs a few frames so that a call put off until later would be noticed too.
  world.run_frames(3);
  EXPECT_TRUE(UiRecorder::calls().empty());
  // A component that means a change to count calls the handlers itself.
  OpArg v = OpArg::of(slider().value());
  // The value is handed over as the event's argument: Amount receives it, while Ping takes none.
  slider().on_value_changed().invoke(slider(), "value changed", &v);
  EXPECT_EQ(UiRecorder::calls(), (std::vector<std::string>{"Amount(1)", "Ping()"}));
}

TEST_F(SliderEvents, ATapOrDragOnTheTrackTakesTheValueAtThatPlace) {
  make("");
  // The track runs over x 100..500, so x 200 is (200 - 100) / 400 = 0.25.
  EXPECT_EQ(ui->click({200, 300}), &slider());
  EXPECT_FLOAT_EQ(slider().value(), 0.25f);
  // Pressing already sets 0.5, before any move. The drag then follows the pointer even outside the
  // slider; the second move past the end and the release leave the value at 1 and so call nothing.
  ui->pointer_down({300, 300});
  ui->pointer_move({400, 310});
  ui->pointer_move({900, 50});  // far off the track: the value stays at the end
  ui->pointer_move({950, 60});
  ui->pointer_up({950, 60});
  EXPECT_FLOAT_EQ(slider().value(), 1);
  EXPECT_EQ(UiRecorder::calls(), (std::vector<std::string>{"Amount(0.25)", "Ping()", "Amount(0.5)", "Ping()",
                                                           "Amount(0.75)", "Ping()", "Amount(1)", "Ping()"}));
  slider().set_direction(SliderDirection::right_to_left);
  // From the right, the same place counts as 1 - 0.25.
  EXPECT_FLOAT_EQ(slider().value_at({200, 300}), 0.75f);
}

TEST_F(SliderEvents, TheFillAndHandleFollowTheValue) {
  make("\"maxValue\": 4");
  slider().set_value(1);
  auto& fill = get<RectTransform>("Canvas/Volume/Fill Area/Fill");
  auto& handle = get<RectTransform>("Canvas/Volume/Slide Area/Handle");
  // A value of 1 out of 4 is the fraction 0.25. The fill stretches from the start up to it, 100 of
  // 400 pixels, while the handle has both its x anchors on it.
  EXPECT_EQ(fill.anchor_max(), (Vec2{0.25f, 1}));
  EXPECT_EQ(fill.screen_rect(), (Rect{100, 280, 200, 320}));
  EXPECT_EQ(handle.anchor_min(), (Vec2{0.25f, 0}));
  EXPECT_EQ(handle.anchor_max(), (Vec2{0.25f, 1}));
  // A filled image as the fill shows the fraction as its fill instead.
  get<Image>("Canvas/Volume/Fill Area/Fill").set_image_type(ImageType::filled);
  ui->drag_slider(slider(), 3);
  EXPECT_FLOAT_EQ(get<Image>("Canvas/Volume/Fill Area/Fill").fill_amount(), 0.75f);
}

TEST_F(SliderEvents, AnEntryWithAFixedArgumentIgnoresTheValue) {
  load_ok(
      recorder_object() + ", " +
      object("Canvas", canvas(),
             object("S", rect_px(0, 0, 100, 20) + ", " + image() +
                             ", {\"type\": \"Slider\", \"fields\": {\"onValueChanged\": [{\"target\": \"Recorder\", "
                             "\"component\": \"UiRecorder\", \"operation\": \"Amount\", \"argument\": 0.5}]}}")));
  // The entry's own 0.5 wins over the 0.9 dragged to.
  ui->drag_slider(get<Slider>("Canvas/S"), 0.9f);
  EXPECT_EQ(UiRecorder::calls(), (std::vector<std::string>{"Amount(0.5)"}));
}

}  // namespace
}  // namespace nr::test
