// What the window draws, worked out on the CPU: shape meshes, projections, text layout, widget
// triangles and what the scene collector leaves out.
#include <gtest/gtest.h>

#include <cmath>

#include "device_fixture.h"
#include "engine/device/mat4.h"
#include "engine/device/primitive_geometry.h"
#include "engine/device/scene_collector.h"
#include "engine/device/text_atlas.h"
#include "engine/device/ui_geometry.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace nr::test {
namespace {

const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

Vec3 pos(const MeshVertex& v) { return {v.position[0], v.position[1], v.position[2]}; }

TEST(PrimitiveGeometry, EveryShapeIsClosedOutwardAndFillsItsBaseBox) {
  for (int s = 0; s < PrimitiveGeometry::kShapeCount; ++s) {
    const auto shape = PrimitiveShape(s);
    SCOPED_TRACE(s);
    PrimitiveGeometry g = PrimitiveGeometry::build(shape);
    ASSERT_FALSE(g.indices.empty());
    ASSERT_EQ(g.indices.size() % 3, 0u);
    const Vec3 half = PrimitiveGeometry::base_size(shape) * 0.5f;
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const MeshVertex& v : g.vertices) {
      Vec3 p = pos(v);
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
      EXPECT_NEAR(Vec3(v.normal[0], v.normal[1], v.normal[2]).length(), 1.0f, 1e-4f);
    }
    EXPECT_NEAR(hi.x, half.x, 1e-4f);
    EXPECT_NEAR(lo.x, -half.x, 1e-4f);
    EXPECT_NEAR(hi.z, half.z, 1e-4f);
    if (shape != PrimitiveShape::plane) {
      EXPECT_NEAR(hi.y, half.y, 1e-4f);
    }
    // Each triangle's (b - a) x (c - a) points out of the shape (the renderer culls by it).
    for (size_t i = 0; i < g.indices.size(); i += 3) {
      const Vec3 a = pos(g.vertices[g.indices[i]]), b = pos(g.vertices[g.indices[i + 1]]),
                 c = pos(g.vertices[g.indices[i + 2]]);
      const Vec3 n = cross(b - a, c - a);
      if (n.length() < 1e-9f) continue;
      const Vec3 out = shape == PrimitiveShape::plane ? Vec3{0, 1, 0} : (a + b + c) * (1.0f / 3);
      ASSERT_GT(dot(n, out), 0) << "triangle " << i / 3;
    }
  }
}

TEST(Mat4, PlacementsViewsAndProjectionsAgreeWithTheTransforms) {
  const Quat q = Quat::euler(20, 35, -10);
  const Mat4 m = Mat4::trs({1, 2, 3}, q, {2, 3, 4});
  const Vec3 p{0.5f, -1, 2};
  const Vec3 expected = q * Vec3{1.0f, -3, 8} + Vec3{1, 2, 3};
  const Vec3 got = m.transform_point(p);
  EXPECT_NEAR(got.x, expected.x, 1e-4f);
  EXPECT_NEAR(got.y, expected.y, 1e-4f);
  EXPECT_NEAR(got.z, expected.z, 1e-4f);

  // The camera's own forward point ends up straight ahead, at the near and far planes' depths.
  const Mat4 view = Mat4::view({1, 2, 3}, q);
  const Vec3 ahead = view.transform_point(Vec3{1, 2, 3} + q * Vec3{0, 0, 10});
  EXPECT_NEAR(ahead.x, 0, 1e-4f);
  EXPECT_NEAR(ahead.y, 0, 1e-4f);
  EXPECT_NEAR(ahead.z, 10, 1e-4f);
  const Mat4 proj = Mat4::perspective(60, 16.0f / 9, 0.5f, 100);
  EXPECT_NEAR(proj.transform_point({0, 0, 0.5f}).z, -1, 1e-5f);
  EXPECT_NEAR(proj.transform_point({0, 0, 100}).z, 1, 1e-4f);
  // Up is up and right is right on the screen.
  EXPECT_GT(proj.transform_point({0, 1, 5}).y, 0);
  EXPECT_GT(proj.transform_point({1, 0, 5}).x, 0);
}

class TextAtlasTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    atlas = TextAtlas::load(kFont, error).release();
    ASSERT_NE(atlas, nullptr) << error;
  }
  static void TearDownTestSuite() { delete atlas; }
  static TextAtlas* atlas;
};
TextAtlas* TextAtlasTest::atlas = nullptr;

TEST_F(TextAtlasTest, AlignsWrapsAndScales) {
  std::vector<TextAtlas::Quad> q;
  const Rect box{100, 100, 500, 300};
  struct Case {
    TextAnchor a;
    float expect_centre_x, expect_centre_y;  // of the glyphs' bounds; <0: not checked
  } cases[] = {
      {TextAnchor::middle_center, 300, 200},
      {TextAnchor::upper_left, -1, -1},
      {TextAnchor::lower_right, -1, -1},
  };
  for (const Case& c : cases) {
    q.clear();
    EXPECT_EQ(atlas->layout("Hello", 30, box, c.a, q), 1);
    ASSERT_EQ(q.size(), 5u);
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (auto& g : q) {
      x0 = std::min(x0, g.x0), x1 = std::max(x1, g.x1), y0 = std::min(y0, g.y0), y1 = std::max(y1, g.y1);
    }
    EXPECT_GE(x0, box.x_min - 2);
    EXPECT_LE(x1, box.x_max + 2);
    if (c.a == TextAnchor::middle_center) {
      EXPECT_NEAR((x0 + x1) / 2, c.expect_centre_x, 3);
      EXPECT_NEAR((y0 + y1) / 2, c.expect_centre_y, 6);
    }
    if (c.a == TextAnchor::upper_left) {
      EXPECT_NEAR(x0, box.x_min, 3);
    }
    if (c.a == TextAnchor::lower_right) {
      EXPECT_NEAR(x1, box.x_max, 4);
      EXPECT_LE(y1, box.y_max + 1);
    }
  }
  // Wrapped at spaces to the width; '\n' breaks too; a size between rungs scales evenly.
  q.clear();
  // "one two" / "three four" / "five six"
  EXPECT_EQ(atlas->layout("one two three four five six", 30, {0, 0, 150, 400}, TextAnchor::upper_left, q), 3);
  for (auto& g : q) EXPECT_LE(g.x1, 152);
  q.clear();
  EXPECT_EQ(atlas->layout("a\nb\n", 20, box, TextAnchor::upper_left, q), 3);
  EXPECT_NEAR(atlas->measure("Nightrun", 26), atlas->measure("Nightrun", 13) * 2, 1.0f);
  EXPECT_NEAR(atlas->line_height(40), atlas->line_height(20) * 2, 0.01f);
  // A character the font atlas lacks shows as '?', and broken UTF-8 does no harm.
  EXPECT_FLOAT_EQ(atlas->measure("\xe4\xb8\xad", 30), atlas->measure("?", 30));
  q.clear();
  atlas->layout("\xff\xc3", 30, box, TextAnchor::upper_left, q);
  EXPECT_EQ(q.size(), 2u);
}

TEST(TextAtlas, AMissingFontIsAnError) {
  std::string error;
  EXPECT_EQ(TextAtlas::load("/nonexistent/font.ttf", error), nullptr);
  EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
}

// The area a set of triangles covers.
float covered(const UiGeometry& g) {
  float area = 0;
  const auto& v = g.vertices();
  for (size_t i = 0; i + 2 < v.size(); i += 3)
    area += std::fabs((v[i + 1].x - v[i].x) * (v[i + 2].y - v[i].y) - (v[i + 2].x - v[i].x) * (v[i + 1].y - v[i].y)) / 2;
  return area;
}

TEST_F(DeviceFixture, FilledImagesCoverTheirFractionAndPanelsKeepTheirCorners) {
  struct Case {
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
  } cases[] = {
      {FillMethod::horizontal, 0, true, 0.3f}, {FillMethod::horizontal, 1, true, 0.75f},
      {FillMethod::vertical, 0, true, 0.5f},   {FillMethod::radial360, 2, true, 0.7f},
      {FillMethod::radial360, 0, false, 0.25f}, {FillMethod::radial180, 1, true, 0.4f},
      {FillMethod::radial90, 3, false, 0.6f},  {FillMethod::radial90, 0, true, 1.0f},
  };
  Image& image = world.create_object("Bar").add_component<Image>();
  image.set_image_type(ImageType::filled);
  UiGeometry g(nullptr);
  const Rect r{100, 100, 300, 200};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.method) * 100 + c.origin);
    image.set_fill_method(c.method);
    image.set_fill_origin(c.origin);
    image.set_fill_clockwise(c.clockwise);
    image.set_fill_amount(c.amount);
    g.clear();
    g.add_image(image, r, 1);
    if (c.method == FillMethod::horizontal || c.method == FillMethod::vertical) {
      EXPECT_NEAR(covered(g), r.width() * r.height() * c.amount, 1);
    } else {
      // Radial fills sweep an angle, not an area; a full sweep covers it all.
      EXPECT_GT(covered(g), 0);
      EXPECT_LE(covered(g), r.width() * r.height() + 1);
      if (c.amount == 1.0f) {
        EXPECT_NEAR(covered(g), r.width() * r.height(), 1);
      }
    }
    for (const UiVertex& v : g.vertices()) {
      EXPECT_TRUE(r.x_min - 0.01f <= v.x && v.x <= r.x_max + 0.01f && r.y_min - 0.01f <= v.y && v.y <= r.y_max + 0.01f);
    }
  }
  // A quarter of a square's radial sweep from its centre is a quarter of its area.
  image.set_fill_method(FillMethod::radial360);
  image.set_fill_amount(0.25f);
  g.clear();
  g.add_image(image, {0, 0, 100, 100}, 1);
  EXPECT_NEAR(covered(g), 2500, 1);

  // A panel sprite is nine-sliced: its corner keeps its size on a wide button.
  image.set_image_type(ImageType::simple);
  image.set_sprite(Sprite("menu/btn_play"));
  g.clear();
  g.add_image(image, {0, 0, 400, 80}, 1);
  ASSERT_EQ(g.vertices().size(), 9u * 6);
  EXPECT_FLOAT_EQ(g.vertices()[1].x - g.vertices()[0].x, 12);  // the top-left corner quad
  EXPECT_EQ(g.batches().size(), 1u);
  EXPECT_EQ(g.batches()[0].texture, UiGeometry::kSprites + int(SpriteShape::panel));
  image.set_sprite(Sprite("hud/knob"));
  g.clear();
  g.add_image(image, {0, 0, 40, 40}, 1);
  EXPECT_EQ(g.batches()[0].texture, UiGeometry::kSprites + int(SpriteShape::disc));
}

TEST_F(DeviceFixture, ATurnedWidgetTurnsItsTrianglesAboutItsPivot) {
  GameObject& o = world.create_object("Arrow");
  auto& rt = o.add_component<RectTransform>();
  Image& image = o.add_component<Image>();
  UiGeometry g(nullptr);
  const Rect r{100, 100, 300, 200};  // 200 x 100, its centre at (200, 150)
  struct Case {
    float degrees;
    Vec2 pivot;
    Vec2 top_left;  // where the rectangle's top-left corner goes
  } cases[] = {
      {0, {0.5f, 0.5f}, {100, 100}},
      {90, {0.5f, 0.5f}, {150, 250}},   // counter-clockwise on screen: the top-left comes down left
      {-90, {0.5f, 0.5f}, {250, 50}},
      {180, {0.5f, 0.5f}, {300, 200}},
      {90, {0, 0}, {0, 200}},           // about the lower-left corner (100, 200)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    rt.set_pivot(c.pivot);
    rt.set_rotation(c.degrees);
    g.clear();
    g.add({&image, r, 1, nullptr});
    ASSERT_EQ(g.vertices().size(), 6u);
    EXPECT_NEAR(g.vertices()[0].x, c.top_left.x, 1e-3f);
    EXPECT_NEAR(g.vertices()[0].y, c.top_left.y, 1e-3f);
    EXPECT_NEAR(covered(g), r.width() * r.height(), 1) << "turned, not stretched";
  }
  rt.set_rotation(std::nanf(""));
  EXPECT_EQ(rt.rotation(), 0) << "a rotation that is not a number turns nothing";
}

TEST_F(DeviceFixture, CollectorKeepsWhatTheCameraCanSeeInDrawingOrder) {
  SceneCollector collector;
  SceneDrawList list;
  world.step();
  collector.collect(world, 16.0f / 9, list);
  ASSERT_TRUE(list.view.has_camera);
  // Behind the camera and far beyond the fog: left out.
  EXPECT_EQ(list.culled, 2u);
  // Ground, road, car and cabin, two buildings and a window, Jason, the lamp and its bulb.
  EXPECT_EQ(list.opaque.size(), 10u);
  ASSERT_EQ(list.transparent.size(), 1u);  // the destination marker, see-through
  EXPECT_NEAR(list.transparent[0].emission.b, 0.6f, 1e-6f);
  for (size_t i = 1; i < list.opaque.size(); ++i) {
    const SceneItem &a = list.opaque[i - 1], &b = list.opaque[i];
    EXPECT_TRUE(a.shape < b.shape || (a.shape == b.shape && a.distance <= b.distance));
  }
  // The scene's moon lights it, along its forward.
  const Vec3 moon = Quat::euler(50, 30, 0) * Vec3{0, 0, 1};
  EXPECT_NEAR(dot(list.view.light_direction, moon), 1, 1e-4f);
  EXPECT_NEAR(list.view.light_color.b, 0.9f, 1e-4f);
  EXPECT_FLOAT_EQ(list.view.fog_end, 120);

  // An inactive object costs nothing and is not drawn; no camera, nothing but the background.
  world.find("Car")->set_active(false);
  collector.collect(world, 16.0f / 9, list);
  EXPECT_EQ(list.opaque.size(), 8u);
  world.find("Camera")->set_active(false);
  collector.collect(world, 16.0f / 9, list);
  EXPECT_FALSE(list.view.has_camera);
  EXPECT_EQ(list.size(), 0u);
}

}  // namespace
}  // namespace nr::test
