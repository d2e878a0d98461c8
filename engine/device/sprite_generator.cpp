// SpriteGenerator: shapes drawn as signed distances, one pixel of soft edge.
#include "engine/device/sprite_generator.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace nr {

namespace {

struct P {
  float x, y;
};

bool contains_word(const std::string& lower, const char* w) { return lower.find(w) != std::string::npos; }

// `t` is the nearest point's place along the segment, held to 0..1 so that the ends count as round
// caps. From (0,0) to (10,0), the point (13,4) gives t = 1.3, held to 1, and a distance of 5. A
// segment of no length measures to `a`.
float segment_distance(P p, P a, P b) {
  const float vx = b.x - a.x, vy = b.y - a.y;
  const float wx = p.x - a.x, wy = p.y - a.y;
  const float len2 = vx * vx + vy * vy;
  const float t = len2 > 0 ? std::clamp((wx * vx + wy * vy) / len2, 0.0f, 1.0f) : 0.0f;
  const float dx = wx - t * vx, dy = wy - t * vy;
  return std::sqrt(dx * dx + dy * dy);
}

// Signed distance to a closed polygon: negative inside.
float polygon_distance(P p, const std::vector<P>& poly) {
  float d = 1e9f;
  bool inside = false;
  // `j` trails `i` by one and starts at the last vertex, which closes the outline. An empty
  // polygon skips the loop and reads as far outside.
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    d = std::min(d, segment_distance(p, poly[j], poly[i]));
    // Even-odd rule: each edge crossed by a ray going right flips `inside`. The strict test on
    // both ends counts a shared vertex once and skips level edges, so the division is never by
    // zero.
    if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
        p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
      inside = !inside;
  }
  return inside ? -d : d;
}

// Measures to a box shrunk by the radius, then takes the radius off again. For the panel (half
// size 31, radius 14) the point (32,1) has qx = -17 and qy = 14, giving 14 - 14 = 0: exactly on
// the edge.
float rounded_box_distance(P p, P centre, P half, float radius) {
  const float qx = std::fabs(p.x - centre.x) - half.x + radius;
  const float qy = std::fabs(p.y - centre.y) - half.y + radius;
  const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

}  // namespace

// Words match anywhere in the name and the first test that hits wins, so "round_star" is a star
// and not a disc.
SpriteShape SpriteGenerator::shape_for(std::string_view name) {
  std::string s(name);
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  if (contains_word(s, "ring")) return SpriteShape::ring;
  if (contains_word(s, "star")) return SpriteShape::star;
  if (contains_word(s, "pause")) return SpriteShape::pause;
  if (contains_word(s, "check") || contains_word(s, "tick")) return SpriteShape::check;
  if (contains_word(s, "arrow"))
    return contains_word(s, "left") || contains_word(s, "back") ? SpriteShape::arrow_left : SpriteShape::arrow_right;
  if (contains_word(s, "circle") || contains_word(s, "round") || contains_word(s, "dot") ||
      contains_word(s, "knob") || contains_word(s, "handle"))
    return SpriteShape::disc;
  return SpriteShape::panel;
}

SpritePicture SpriteGenerator::draw(SpriteShape shape) {
  SpritePicture pic;
  pic.width = pic.height = kSize;
  pic.rgba.assign(size_t(kSize) * kSize * 4, 0);
  const float c = kSize * 0.5f;
  std::vector<P> poly;
  if (shape == SpriteShape::star) {
    // Ten points 36 degrees apart, alternately on the outer and inner radius. The first is at -90
    // degrees, which is up because y grows downward: (32, 34 - 30) = (32, 4).
    for (int k = 0; k < 10; ++k) {
      const float a = -3.14159265f / 2 + float(k) * 3.14159265f / 5;
      const float r = k % 2 == 0 ? 30.0f : 12.5f;
      poly.push_back({c + r * std::cos(a), c + 2 + r * std::sin(a)});
    }
  } else if (shape == SpriteShape::arrow_right) {
    poly = {{18, 10}, {52, 32}, {18, 54}};
  } else if (shape == SpriteShape::arrow_left) {
    poly = {{46, 10}, {12, 32}, {46, 54}};
  }
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // Sampling at pixel centres keeps the shapes symmetric about c = 32.
      const P p{float(x) + 0.5f, float(y) + 0.5f};
      const float r = std::hypot(p.x - c, p.y - c);
      float d = 0;  // signed distance in pixels, negative inside
      float shade = 1;
      switch (shape) {
        case SpriteShape::panel:
          // A half size of 31 leaves a pixel free on each side for the soft edge.
          d = rounded_box_distance(p, {c, c}, {c - 1, c - 1}, 14);
          // A little lighter at the top, as lit from above.
          shade = 1.0f - 0.16f * (p.y / kSize);
          break;
        case SpriteShape::disc: d = r - (c - 1); break;
        // A band 5 pixels either side of radius 26, so it runs from 21 to 31.
        case SpriteShape::ring: d = std::fabs(r - (c - 6)) - 5; break;
        case SpriteShape::pause:
          // The smaller of two distances joins two shapes; here two bars, each 14 wide and 44
          // tall.
          d = std::min(rounded_box_distance(p, {c - 11, c}, {7, 22}, 3), rounded_box_distance(p, {c + 11, c}, {7, 22}, 3));
          break;
        case SpriteShape::check:
          d = std::min(segment_distance(p, {12, 34}, {26, 48}), segment_distance(p, {26, 48}, {52, 16})) - 5;
          break;
        default: d = polygon_distance(p, poly); break;
      }
      // Turns distance into coverage: half a pixel inside is opaque, the edge itself is 0.5, half
      // a pixel outside is clear.
      const float a = std::clamp(0.5f - d, 0.0f, 1.0f);
      uint8_t* px = &pic.rgba[(size_t(y) * kSize + size_t(x)) * 4];
      const auto v = uint8_t(std::lround(255 * shade));
      px[0] = px[1] = px[2] = v;
      px[3] = uint8_t(std::lround(255 * a));
    }
  // Must cover the 1 pixel margin and the 14 pixel corner radius, or stretching would distort the
  // corners.
  if (shape == SpriteShape::panel) pic.slice_border = 16;
  return pic;
}

}  // namespace nr
