// Rectangle layout: anchors, offsets and pivots on a canvas with a reference resolution, at two
// screen sizes; the insets the level map moves; objects without a rectangle of their own.
#include "ui_fixture.h"

namespace nr::test {
namespace {

// Checks how anchors, offsets, pivots and the canvas scale turn into rectangles on the screen. The
// tests load a small scene, change a rectangle or the screen size and read the result straight
// back; only the test of the draw list calls layout() first. Offsets are in canvas units running
// up from the bottom, while screen rectangles are in pixels running down from the top, so the
// expected y values are flipped. The last test covers the messages for bad data instead.
class Layout : public UiFixture {};

// Rectangles are written as left, top, right, bottom in pixels. At 1600 x 900 the scale is 1600 /
// 800 = 2, which leaves 900 / 2 = 450 units of height.
struct RectCase {
  const char* what;
  Vec2 anchor_min, anchor_max, offset_min, offset_max;
  Rect at_800x600;   // scale 1
  Rect at_1600x900;  // matched by width: scale 2, the canvas 800 x 450 units
};

TEST_F(Layout, AnchorsAndOffsetsPlaceWidgetsOnTheReferenceResolutionAtEveryScreenSize) {
  // The centred case at 1600 x 900: the centre is at (400, 225) units, so y runs 185..265 from the
  // bottom, which is 185..265 from the top too, and doubled gives 370..530.
  const std::vector<RectCase> cases = {
      {"stretched over the canvas", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0, 800, 600}, {0, 0, 1600, 900}},
      {"stretched with insets", {0, 0}, {1, 1}, {50, 20}, {-50, -20}, {50, 20, 750, 580}, {100, 40, 1500, 860}},
      {"fixed size at the centre",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {-100, -40},
       {100, 40},
       {300, 260, 500, 340},
       {600, 370, 1000, 530}},
      {"pinned to the top-right corner",
       {1, 1},
       {1, 1},
       {-110, -60},
       {-10, -10},
       {690, 10, 790, 60},
       {1380, 20, 1580, 120}},
      {"a bar along the bottom", {0, 0}, {1, 0}, {10, 10}, {-10, 50}, {10, 550, 790, 590}, {20, 800, 1580, 880}},
  };
  load_ok(object("Canvas", canvas(), object("W", "{\"type\": \"RectTransform\"}")));
  auto& rt = get<RectTransform>("Canvas/W");
  for (const RectCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case sets all four values, so nothing carries over from the case before on the shared
    // widget.
    rt.set_anchor_min(c.anchor_min);
    rt.set_anchor_max(c.anchor_max);
    rt.set_offset_min(c.offset_min);
    rt.set_offset_max(c.offset_max);
    // The previous case left the screen at 1600 x 900, so the small size has to be set again each
    // time.
    ui->set_screen_size({800, 600});
    EXPECT_EQ(rt.screen_rect(), c.at_800x600);
    ui->set_screen_size({1600, 900});
    EXPECT_EQ(rt.screen_rect(), c.at_1600x900);
    EXPECT_FLOAT_EQ(get<Canvas>("Canvas").scale(), 2);
  }
}

TEST_F(Layout, MatchingByHeightOrConstantPixelsScalesTheCanvasAccordingly) {
  load_ok(object("ByHeight", canvas("\"referenceResolution\": [800, 600], \"matchWidthOrHeight\": 1")) + ", " +
          object("Between", canvas("\"referenceResolution\": [800, 600], \"matchWidthOrHeight\": 0.5")) + ", " +
          object("Pixels", canvas("\"scaleMode\": \"ConstantPixelSize\", \"scaleFactor\": 1.5")));
  // Height gives 900 / 600 = 1.5 and width 1600 / 800 = 2. Halfway between them is sqrt(3), about
  // 1.73, not the plain average 1.75. The constant-pixel canvas keeps its own factor whatever the
  // screen.
  ui->set_screen_size({1600, 900});
  EXPECT_FLOAT_EQ(get<Canvas>("ByHeight").scale(), 1.5f);
  EXPECT_FLOAT_EQ(get<Canvas>("ByHeight").size().x, 1600 / 1.5f);
  EXPECT_FLOAT_EQ(get<Canvas>("Between").scale(), std::sqrt(2.0f * 1.5f)) << "the geometric mean of 2 and 1.5";
  EXPECT_FLOAT_EQ(get<Canvas>("Pixels").scale(), 1.5f);
  // A minimised window (no size) lays out nothing on screen but breaks nothing.
  ui->set_screen_size({0, 0});
  // Without a height the ratio would be 0, and dividing the screen size by it would give no usable
  // number; a scale of 1 keeps the size at exactly 0.
  EXPECT_FLOAT_EQ(get<Canvas>("ByHeight").scale(), 1);
  EXPECT_EQ(get<Canvas>("ByHeight").size(), (Vec2{0, 0}));
}

TEST_F(Layout, ChildrenAreLaidOutInTheirParentsRectangleAndObjectsWithoutOneFillTheirParent) {
  load_ok(object("Canvas", canvas(),
                 object("Panel", rect_px(100, 100, 500, 400),
                        object("Half", "{\"type\": \"RectTransform\", \"fields\": {\"anchorMax\": [0.5, 1]}}",
                               object("Plain", image())))));
  // Half ends at the middle of its 400 pixel wide parent, so x runs 100..300. Plain has an image
  // but no rectangle and takes over that of Half.
  EXPECT_EQ(at("Canvas/Panel/Half").get_component<RectTransform>()->screen_rect(), (Rect{100, 100, 300, 400}));
  EXPECT_EQ(get<Image>("Canvas/Panel/Half/Plain").screen_rect(), (Rect{100, 100, 300, 400}));
  // The same rectangle from the bottom: 600 - 400 = 200 and 600 - 100 = 500.
  EXPECT_EQ(get<RectTransform>("Canvas/Panel/Half").canvas_rect(), (Rect{100, 200, 300, 500})) << "canvas units, y up";
  EXPECT_EQ(get<RectTransform>("Canvas/Panel/Half").size(), (Vec2{200, 300}));
  ui->layout();
  // Plain is the only object with a graphic, so the list must hold just one entry.
  ASSERT_EQ(ui->draw_list().size(), 1u);
  EXPECT_EQ(ui->draw_list()[0].rect, (Rect{100, 100, 300, 400})) << "the draw list agrees with the on-demand rectangle";
}

TEST_F(Layout, TheLevelMapsInsetsReadBackExactlyAndMoveOnlyTheXAxis) {
  load_ok(object("Canvas", canvas(),
                 object("Content",
                        "{\"type\": \"RectTransform\", \"fields\": {\"offsetMin\": [0.1, 7.3], "
                        "\"offsetMax\": [-0.3, -2.9], \"pivot\": [0.3, 0.7]}}")));
  auto& content = get<RectTransform>("Canvas/Content");
  // Both insets move by the same amount each step, -850 and then -200, so the content slides
  // without changing its width.
  const struct { float left, right; } steps[] = {{2150.0f, -2050.0f}, {1300.0f, -2900.0f}, {1100.0f, -3100.0f}};
  for (auto s : steps) {
    // The y just read is written back each time, so a rounding error would build up over the
    // steps. That is why the comparison is exact and the offsets and pivot are fractions that
    // floats cannot hold exactly.
    content.set_offset_min({s.left, content.offset_min().y});
    content.set_offset_max({s.right, content.offset_max().y});
    EXPECT_EQ(content.offset_min(), (Vec2{s.left, 7.3f}));
    EXPECT_EQ(content.offset_max(), (Vec2{s.right, -2.9f}));
  }
  EXPECT_EQ(content.screen_rect().x_min, 1100) << "the map slides left by its inset";
}

TEST_F(Layout, AnchoredPositionAndSizeDeltaDeriveFromTheOffsetsAboutThePivot) {
  load_ok(object("Canvas", canvas(),
                 object("W",
                        "{\"type\": \"RectTransform\", \"fields\": {\"anchorMin\": [0.5, 0.5], \"anchorMax\": "
                        "[0.5, 0.5], \"offsetMin\": [-100, -40], \"offsetMax\": [100, 40], \"pivot\": [0, 1]}}")));
  auto& w = get<RectTransform>("Canvas/W");
  // The anchors coincide, so the size is just the distance between the offsets. The pivot [0, 1]
  // then gives the position (-100 + 0 * 200, -40 + 1 * 80) = (-100, 40).
  EXPECT_EQ(w.size_delta(), (Vec2{200, 80}));
  EXPECT_EQ(w.anchored_position(), (Vec2{-100, 40})) << "the pivot is the upper-left corner";
  // Setting the position keeps the size and shifts both offsets by (100, -40).
  w.set_anchored_position({0, 0});
  EXPECT_EQ(w.offset_min(), (Vec2{0, -80}));
  EXPECT_EQ(w.offset_max(), (Vec2{200, 0}));
  w.set_size_delta({100, 40});  // shrinks towards the pivot
  EXPECT_EQ(w.offset_min(), (Vec2{0, -40}));
  EXPECT_EQ(w.offset_max(), (Vec2{100, 0}));
  // The anchor point is (400, 300); y runs 260..300 units from the bottom, which is 300..340 from
  // the top.
  EXPECT_EQ(w.screen_rect(), (Rect{400, 300, 500, 340}));
}

TEST_F(Layout, BadLayoutDataIsReportedByTheChecker) {
  load_ok(object("Canvas", canvas("\"referenceResolution\": [0, 600], \"matchWidthOrHeight\": 2"),
                 object("W",
                        "{\"type\": \"RectTransform\", \"fields\": {\"anchorMin\": [0.8, 0], \"anchorMax\": "
                        "[0.2, 1.5]}}")));
  // Such values load without a problem and are reported only here. Both checks append to the same
  // list, so the canvas's messages come first.
  std::vector<std::string> problems;
  get<Canvas>("Canvas").check_data(problems);
  get<RectTransform>("Canvas/W").check_data(problems);
  EXPECT_EQ(problems, (std::vector<std::string>{"referenceResolution: both sides must be positive",
                                                "matchWidthOrHeight: must be within 0..1",
                                                "anchorMax: must be within 0..1, is [0.200000, 1.500000]",
                                                "anchorMin: must not lie beyond anchorMax"}));
  EXPECT_FLOAT_EQ(get<Canvas>("Canvas").scale(), 1) << "a canvas with a senseless reference draws at scale 1";
}

}  // namespace
}  // namespace nr::test
