// UiGeometry: widgets to triangles.
#include "engine/device/ui_geometry.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace nr {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kPanelBorderUnits = 12;  // canvas units a panel's corner takes on screen
}  // namespace

// Vector storage and the sprite caches outlive the clear, so building the next frame seldom
// allocates and no name is resolved twice.
void UiGeometry::clear() {
  vertices_.clear();
  batches_.clear();
}

// Must run before the vertices are pushed, because a new batch takes the current vertex count as
// its first index. Draw order is kept, so white, text, white makes three batches: merging the two
// white ones would change what covers what.
void UiGeometry::start(int texture) {
  if (batches_.empty() || batches_.back().texture != texture)
    batches_.push_back({texture, uint32_t(vertices_.size()), 0});
}

void UiGeometry::triangle(int texture, const UiVertex& a, const UiVertex& b, const UiVertex& c) {
  start(texture);
  vertices_.push_back(a);
  vertices_.push_back(b);
  vertices_.push_back(c);
  batches_.back().count += 3;
}

// u0, v0 belong to the top-left corner, since y_min is the top edge on screen. The two triangles
// share the diagonal from top-left to bottom-right.
void UiGeometry::quad(int texture, const Rect& r, float u0, float v0, float u1, float v1, Color c) {
  // Written as a negated test so that a NaN size is dropped along with empty and inverted
  // rectangles.
  if (!(r.width() > 0) || !(r.height() > 0)) return;
  const UiVertex a{r.x_min, r.y_min, u0, v0, c.r, c.g, c.b, c.a};
  const UiVertex b{r.x_max, r.y_min, u1, v0, c.r, c.g, c.b, c.a};
  const UiVertex d{r.x_max, r.y_max, u1, v1, c.r, c.g, c.b, c.a};
  const UiVertex e{r.x_min, r.y_max, u0, v1, c.r, c.g, c.b, c.a};
  triangle(texture, a, b, d);
  triangle(texture, a, d, e);
}

void UiGeometry::add_rect(const Rect& rect, Color color) { quad(kWhite, rect, 0, 0, 1, 1, color); }

// Corners keep their size while the edges and the middle stretch; b is the border in pixels and t
// the same border as a fraction of the texture.
void UiGeometry::nine_slice(int texture, const Rect& r, float b, float t, Color c) {
  // Half the shorter side is the most a border may take, or opposite corners would overlap. With b
  // = 12 on a panel 10 wide and 40 high, b becomes 5, the middle column has no width, and quad()
  // drops it.
  b = std::min({b, r.width() * 0.5f, r.height() * 0.5f});
  const float xs[4] = {r.x_min, r.x_min + b, r.x_max - b, r.x_max};
  const float ys[4] = {r.y_min, r.y_min + b, r.y_max - b, r.y_max};
  // One table serves both u and v, which holds because the border is the same fraction of the
  // texture in both directions.
  const float us[4] = {0, t, 1 - t, 1};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) quad(texture, {xs[i], ys[j], xs[i + 1], ys[j + 1]}, us[i], us[j], us[i + 1], us[j + 1], c);
}

void UiGeometry::radial(int texture, const Rect& r, float px, float py, float from, float sweep, Color c) {
  // A fan from the pivot to the rectangle's edge; angles are degrees with y up, turning
  // counter-clockwise for a positive sweep. Screen y runs down, so y is mirrored here.
  if (std::fabs(sweep) < 1e-4f) return;
  // Texture coordinates follow the position within the whole rectangle, so a growing fan uncovers
  // a picture that stays still.
  auto vertex = [&](float x, float y) {
    const float u = (x - r.x_min) / r.width(), v = (y - r.y_min) / r.height();
    return UiVertex{x, y, u, v, c.r, c.g, c.b, c.a};
  };
  // Casts a ray from the pivot and stops at the nearest side it meets. In a rectangle 100 by 50
  // with a central pivot, 0 degrees gives dx = 1 and t = 50, the middle of the right side.
  // Components near zero are skipped, as a ray parallel to a side never reaches it.
  auto edge = [&](float deg) {
    const float dx = std::cos(deg * kPi / 180), dy = -std::sin(deg * kPi / 180);
    float t = 1e9f;
    if (dx > 1e-6f) t = std::min(t, (r.x_max - px) / dx);
    if (dx < -1e-6f) t = std::min(t, (r.x_min - px) / dx);
    if (dy > 1e-6f) t = std::min(t, (r.y_max - py) / dy);
    if (dy < -1e-6f) t = std::min(t, (r.y_min - py) / dy);
    t = std::max(t, 0.0f);
    return vertex(px + dx * t, py + dy * t);
  };
  // Steps of at most 5 degrees, plus the rectangle's corners, so the fan's edge is the
  // rectangle's own.
  float angles[90];
  // The array's bound rests on the clamp below: at most 72 steps give 73 angles, and four corners
  // make 77 of the 90 places.
  int n = 0;
  // A sweep of 90 degrees takes 18 steps, hence 19 angles with both ends included.
  const int steps = std::clamp(int(std::ceil(std::fabs(sweep) / 5)), 1, 72);
  for (int k = 0; k <= steps; ++k) angles[n++] = from + sweep * float(k) / float(steps);
  const float corners[4][2] = {{r.x_min, r.y_min}, {r.x_max, r.y_min}, {r.x_max, r.y_max}, {r.x_min, r.y_max}};
  const float lo = std::min(from, from + sweep), hi = std::max(from, from + sweep);
  for (auto& k : corners) {
    const float dx = k[0] - px, dy = py - k[1];
    // A pivot lying on a corner has no direction to it, so that corner adds no angle; radial90
    // fills always meet this case.
    if (std::fabs(dx) < 1e-4f && std::fabs(dy) < 1e-4f) continue;
    // atan2 answers within -180..180 while the sweep may lie outside that, so the angle is shifted
    // by whole turns. For a sweep from 90 down to -270, a corner at 135 becomes -225 and is kept.
    float a = std::atan2(dy, dx) * 180 / kPi;
    while (a < lo) a += 360;
    while (a > hi) a -= 360;
    // Strict bounds, since both ends of the sweep are in the list already.
    if (a > lo && a < hi) angles[n++] = a;
  }
  // Ascending order puts each corner between its neighbouring steps and makes positive and
  // negative sweeps build the same kind of fan.
  std::sort(angles, angles + n);
  const UiVertex centre = vertex(px, py);
  for (int k = 0; k + 1 < n; ++k) {
    // A corner can fall on a step, such as 45 degrees in a square, and would leave a sliver
    // without area.
    if (angles[k + 1] - angles[k] < 1e-4f) continue;
    triangle(texture, centre, edge(angles[k]), edge(angles[k + 1]));
  }
}

// Keyed by the address of the name, so a repeated lookup hashes a pointer instead of a string.
// This is right only while equal names share one address.
SpriteShape UiGeometry::shape_of(const Sprite& sprite) {
  const std::string* key = &sprite.name();
  auto it = shapes_.find(key);
  if (it != shapes_.end()) return it->second;
  const SpriteShape s = SpriteGenerator::shape_for(sprite.name());
  shapes_.emplace(key, s);
  return s;
}

void UiGeometry::add_picture(const std::string& name, int texture) {
  picture_names_[name] = texture;
  // The cache may hold -1 for this very name from an earlier frame, which would hide the new
  // picture.
  pictures_.clear();
}

int UiGeometry::picture_of(const Sprite& sprite) {
  if (picture_names_.empty()) return -1;
  const std::string* key = &sprite.name();
  auto it = pictures_.find(key);
  if (it != pictures_.end()) return it->second;
  auto named = picture_names_.find(sprite.name());
  // Misses are cached as well, so a sprite without a picture costs one string lookup, not one each
  // frame.
  const int t = named == picture_names_.end() ? -1 : named->second;
  pictures_.emplace(key, t);
  return t;
}

// A picture from a file wins over the generated shape, and an image without a sprite is plain
// white, tinted. Nine-slicing and the aspect rule apply to generated shapes only.
void UiGeometry::add_image(const Image& image, const Rect& rect_in, float scale) {
  const Color c = image.draw_color();
  if (!(c.a > 0.001f)) return;
  const Sprite& sprite = image.active_sprite();
  Rect r = rect_in;
  int texture = kWhite;
  bool panel = false;
  if (const int picture = sprite ? picture_of(sprite) : -1; picture >= 0) {
    texture = picture;
  } else if (sprite) {
    const SpriteShape shape = shape_of(sprite);
    texture = kSprites + int(shape);
    panel = shape == SpriteShape::panel;
    if (image.preserve_aspect()) {
      // Generated pictures are square.
      const float side = std::min(r.width(), r.height());
      // Centres the square: a widget 200 wide and 100 high draws its picture from 50 to 150
      // across.
      const float cx = (r.x_min + r.x_max) * 0.5f, cy = (r.y_min + r.y_max) * 0.5f;
      r = {cx - side * 0.5f, cy - side * 0.5f, cx + side * 0.5f, cy + side * 0.5f};
    }
  }
  if (image.image_type() != ImageType::filled) {
    if (panel)
      nine_slice(texture, r, kPanelBorderUnits * scale, 16.0f / SpriteGenerator::kSize, c);
    else
      quad(texture, r, 0, 0, 1, 1, c);
    return;
  }
  const float f = image.fill_amount();
  if (f <= 0) return;
  const int origin = image.fill_origin();
  const bool cw = image.fill_clockwise();
  switch (image.fill_method()) {
    case FillMethod::horizontal: {
      // The rectangle and its u range are cut by the same fraction, so the picture is uncovered
      // rather than squeezed: f = 0.25 on a width of 200 draws 50 pixels with u from 0 to 0.25.
      const float w = r.width() * f;
      // Origin 0 fills from the left, 1 from the right.
      if (origin == 1)
        quad(texture, {r.x_max - w, r.y_min, r.x_max, r.y_max}, 1 - f, 0, 1, 1, c);
      else
        quad(texture, {r.x_min, r.y_min, r.x_min + w, r.y_max}, 0, 0, f, 1, c);
      break;
    }
    case FillMethod::vertical: {
      const float h = r.height() * f;
      // Origin 0 fills from the bottom, 1 from the top.
      if (origin == 1)
        quad(texture, {r.x_min, r.y_min, r.x_max, r.y_min + h}, 0, 0, 1, f, c);
      else
        quad(texture, {r.x_min, r.y_max - h, r.x_max, r.y_max}, 0, 1 - f, 1, 1, c);
      break;
    }
    case FillMethod::radial360: {
      // Origin: 0 bottom, 1 right, 2 top, 3 left.
      static const float starts[4] = {-90, 0, 90, 180};
      // From the top (90) clockwise with f = 0.5, the sweep of -180 ends at -90 and covers the
      // right half.
      const float from = starts[std::clamp(origin, 0, 3)];
      radial(texture, r, (r.x_min + r.x_max) * 0.5f, (r.y_min + r.y_max) * 0.5f, from, (cw ? -360 : 360) * f, c);
      break;
    }
    case FillMethod::radial180: {
      // Origin: 0 bottom, 1 left, 2 top, 3 right; the fan turns about that edge's middle.
      const int o = std::clamp(origin, 0, 3);
      const float cx = (r.x_min + r.x_max) * 0.5f, cy = (r.y_min + r.y_max) * 0.5f;
      const float pivots[4][2] = {{cx, r.y_max}, {r.x_min, cy}, {cx, r.y_min}, {r.x_max, cy}};
      static const float lows[4] = {0, -90, 180, 90};
      // The low end of the half turn that faces into the rectangle. A clockwise fill starts at the
      // other end and runs back: from the bottom edge it begins at 180, the left, and moves over
      // the top towards 0.
      const float lo = lows[o];
      radial(texture, r, pivots[o][0], pivots[o][1], cw ? lo + 180 : lo, (cw ? -180 : 180) * f, c);
      break;
    }
    case FillMethod::radial90: {
      // Origin: 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right; the fan turns about
      // that corner.
      const int o = std::clamp(origin, 0, 3);
      const float pivots[4][2] = {{r.x_min, r.y_max}, {r.x_min, r.y_min}, {r.x_max, r.y_min}, {r.x_max, r.y_max}};
      static const float lows[4] = {0, -90, 180, 90};
      // The low end of the quarter turn between the corner's two sides, for example 180 to 270
      // (left to down) at the top-right corner.
      const float lo = lows[o];
      radial(texture, r, pivots[o][0], pivots[o][1], cw ? lo + 90 : lo, (cw ? -90 : 90) * f, c);
      break;
    }
  }
}

void UiGeometry::add_text(std::string_view text, float px, const Rect& rect, TextAnchor alignment, Color c) {
  if (!atlas_ || text.empty() || !(c.a > 0.001f)) return;
  // layout() appends, so glyphs left from the previous text would be drawn again without this.
  glyphs_.clear();
  atlas_->layout(text, px, rect, alignment, glyphs_);
  for (const TextAtlas::Quad& g : glyphs_) quad(kText, {g.x0, g.y0, g.x1, g.y1}, g.u0, g.v0, g.u1, g.v1, c);
}

void UiGeometry::add(const UiSystem::DrawItem& item) {
  if (!item.graphic) return;
  // Marks where this widget's vertices begin, so the rotation below leaves earlier widgets alone.
  const size_t first = vertices_.size();
  if (item.graphic->graphic_kind() == Graphic::Kind::image) {
    add_image(static_cast<const Image&>(*item.graphic), item.rect, item.scale);
  } else {
    const auto& t = static_cast<const Text&>(*item.graphic);
    add_text(t.text(), float(t.font_size()) * item.scale, item.rect, t.alignment(), t.draw_color());
  }
  // A turned widget: its triangles turn about its pivot (counter-clockwise; screen y runs down).
  const RectTransform* rt = item.graphic->rect_transform();
  if (!rt || rt->rotation() == 0) return;
  const Rect& r = item.rect;
  // The pivot is a fraction with y up, so its height is measured from y_max, the bottom edge on
  // screen.
  const float px = r.x_min + rt->pivot().x * r.width(), py = r.y_max - rt->pivot().y * r.height();
  const float a = rt->rotation() * kPi / 180, c = std::cos(a), s = std::sin(a);
  for (size_t i = first; i < vertices_.size(); ++i) {
    UiVertex& v = vertices_[i];
    const float dx = v.x - px, dy = v.y - py;
    // At 90 degrees c = 0 and s = 1, so a point 10 to the right of the pivot lands 10 above it: y
    // becomes py - 10.
    v.x = px + dx * c + dy * s;
    v.y = py - dx * s + dy * c;
  }
}

}  // namespace nr
