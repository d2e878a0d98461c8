// TextAtlas: packing the font with stb_truetype, and laying text out on it.
#include "engine/device/text_atlas.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace nr {

namespace {

constexpr int kAtlasSize = 2048;
constexpr int kRungs = int(std::size(TextAtlas::kSizes));
// Typographic marks the game's texts may use, beyond Latin-1.
const int kExtra[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC,
                      0x2190, 0x2191, 0x2192, 0x2193, 0x2605, 0x2606, 0x2713};
// The printable ASCII characters 32 to 126 and the upper half of Latin-1, 160 to 255; the control
// codes between them have no glyphs.
constexpr int kAsciiFirst = 32, kAsciiCount = 95, kLatinFirst = 160, kLatinCount = 96;
constexpr int kExtraCount = int(std::size(kExtra));
constexpr int kGlyphs = kAsciiCount + kLatinCount + kExtraCount;

// Decodes one UTF-8 character at `i`, moving `i` past it; a broken sequence reads as '?'.
uint32_t next_codepoint(std::string_view s, size_t& i) {
  // The caller must ensure that `i` is inside the text.
  const auto b = uint8_t(s[i++]);
  if (b < 0x80) return b;
  // The lead byte tells how many bytes follow; a stray continuation byte gives -1. For 0xC3 0xA9,
  // one follows: the mask 0x1F leaves 3, and (3 << 6) | 0x29 is 233.
  int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
  if (extra < 0 || b >= 0xF8) return '?';
  uint32_t cp = b & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // `i` stays on the offending byte, so a character that starts there is still read on the next
    // call.
    if (i >= s.size() || (uint8_t(s[i]) & 0xC0) != 0x80) return '?';
    cp = (cp << 6) | (uint8_t(s[i++]) & 0x3F);
  }
  return cp;
}

}  // namespace

struct TextAtlas::Impl {
  // stb_truetype keeps a pointer into these bytes, so they must stay unchanged for as long as
  // `font` is used.
  std::vector<unsigned char> font_data;
  stbtt_fontinfo font{};
  float ascent = 0, descent = 0, gap = 0;  // in font units
  float units_to_pixels = 0;               // per pixel of size (ScaleForPixelHeight(1))
  // Each rung's row holds ASCII, then Latin-1, then the extras; load() fills it and glyph_index()
  // reads it in that same order.
  stbtt_packedchar chars[kRungs][kGlyphs]{};
  bool packed[kRungs]{};

  // Index of a character in the packed tables, or that of '?'.
  static int glyph_index(uint32_t cp) {
    // Examples: 'A' (65) is entry 33, 233 is 95 + 233 - 160 = 168, and 0x2013, the first extra, is
    // 191.
    if (cp >= uint32_t(kAsciiFirst) && cp < uint32_t(kAsciiFirst + kAsciiCount)) return int(cp) - kAsciiFirst;
    if (cp >= uint32_t(kLatinFirst) && cp < uint32_t(kLatinFirst + kLatinCount))
      return kAsciiCount + int(cp) - kLatinFirst;
    for (int k = 0; k < kExtraCount; ++k)
      if (uint32_t(kExtra[k]) == cp) return kAsciiCount + kLatinCount + k;
    return '?' - kAsciiFirst;
  }
};

TextAtlas::TextAtlas() : impl_(std::make_unique<Impl>()) {}
// Defined here because destroying the unique_ptr needs the complete Impl.
TextAtlas::~TextAtlas() = default;

std::unique_ptr<TextAtlas> TextAtlas::load(const std::string& font_path, std::string& error) {
  std::ifstream in(font_path, std::ios::binary);
  if (!in) {
    error = "cannot read the font " + font_path;
    return nullptr;
  }
  std::unique_ptr<TextAtlas> a(new TextAtlas());
  Impl& im = *a->impl_;
  im.font_data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // The empty check comes first because stbtt_InitFont is given no length and would read past an
  // empty buffer.
  if (im.font_data.empty() || !stbtt_InitFont(&im.font, im.font_data.data(), 0)) {
    error = "not a TrueType font: " + font_path;
    return nullptr;
  }
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&im.font, &asc, &desc, &gap);
  im.ascent = float(asc);
  im.descent = float(desc);
  im.gap = float(gap);
  im.units_to_pixels = stbtt_ScaleForPixelHeight(&im.font, 1.0f);

  a->width_ = a->height_ = kAtlasSize;
  a->pixels_.assign(size_t(kAtlasSize) * kAtlasSize, 0);
  stbtt_pack_context pc;
  // The 1 is the padding in pixels between glyphs, which keeps texture filtering from picking up a
  // neighbour.
  if (!stbtt_PackBegin(&pc, a->pixels_.data(), kAtlasSize, kAtlasSize, 0, 1, nullptr)) {
    error = "cannot start packing the font";
    return nullptr;
  }
  for (int r = 0; r < kRungs; ++r) {
    const float px = float(kSizes[r]);
    // Small sizes get horizontal oversampling, which keeps their stems even.
    stbtt_PackSetOversampling(&pc, px <= 22 ? 2 : 1, 1);
    stbtt_pack_range ranges[3] = {};
    ranges[0] = {px, kAsciiFirst, nullptr, kAsciiCount, im.chars[r], 0, 0};
    ranges[1] = {px, kLatinFirst, nullptr, kLatinCount, im.chars[r] + kAsciiCount, 0, 0};
    ranges[2] = {px, 0, const_cast<int*>(kExtra), kExtraCount, im.chars[r] + kAsciiCount + kLatinCount, 0, 0};
    // A rung that does not fit completely is marked unusable, and rung_for() passes over it; the
    // other rungs are still tried.
    im.packed[r] = stbtt_PackFontRanges(&pc, im.font_data.data(), 0, ranges, 3) != 0;
  }
  stbtt_PackEnd(&pc);
  // Only the first rung is required. With it packed, rung_for() always finds a rung for a loaded
  // atlas.
  if (!im.packed[0]) {
    error = "the font does not fit its atlas";
    return nullptr;
  }
  return a;
}

// Takes the first packed size that is at least `px`, so text is shrunk rather than enlarged; above
// the largest packed size, that one is stretched. This relies on kSizes running from small to
// large.
int TextAtlas::rung_for(float px) const {
  int best = -1;
  for (int r = 0; r < kRungs; ++r) {
    if (!impl_->packed[r]) continue;
    best = r;
    if (float(kSizes[r]) >= px) break;
  }
  return best;
}

float TextAtlas::line_height(float px) const {
  const Impl& im = *impl_;
  // The descent is negative in font units, so subtracting it adds the part below the baseline.
  return (im.ascent - im.descent + im.gap) * im.units_to_pixels * px;
}

// Measures up to the first '\n' only. The test !(px > 0) also turns away NaN.
float TextAtlas::measure(std::string_view line, float px) const {
  const int r = rung_for(px);
  if (r < 0 || !(px > 0)) return 0;
  const float k = px / float(kSizes[r]);
  float w = 0;
  for (size_t i = 0; i < line.size();) {
    uint32_t cp = next_codepoint(line, i);
    if (cp == '\n') break;
    w += impl_->chars[r][Impl::glyph_index(cp)].xadvance * k;
  }
  return w;
}

// Works in two passes: first the text is split into lines with their widths, then each line is
// placed by the alignment and its quads are appended. `out` is not cleared, so several texts can
// share one vector. Returns the number of lines.
int TextAtlas::layout(std::string_view text, float px, const Rect& rect, TextAnchor alignment,
                      std::vector<Quad>& out) const {
  const int r = rung_for(px);
  if (r < 0 || !(px > 0) || !std::isfinite(px) || text.empty()) return 0;
  const Impl& im = *impl_;
  const float k = px / float(kSizes[r]);
  const float max_width = rect.width();
  const stbtt_packedchar* chars = im.chars[r];
  auto advance = [&](uint32_t cp) { return chars[Impl::glyph_index(cp)].xadvance * k; };

  // Lines as [begin, end) byte ranges: broken at '\n', and at the last space that keeps a line
  // within the rectangle (a word longer than the width keeps its own line).
  struct Line {
    size_t begin, end;
    float width;
  };
  // Text beyond 64 lines is not laid out.
  Line lines[64];
  int count = 0;
  size_t begin = 0;
  // `<=` lets a final '\n' open one more, empty line: "a\n" gives two lines.
  while (begin <= text.size() && count < int(std::size(lines))) {
    float w = 0, w_at_break = 0;
    size_t i = begin, break_at = std::string_view::npos;
    size_t end = text.size();
    while (i < text.size()) {
      const size_t at = i;
      uint32_t cp = next_codepoint(text, i);
      if (cp == '\n') {
        end = at;
        break;
      }
      if (cp == ' ') {
        break_at = at;
        // The width before the space, so that a space dropped at a break does not shift centred or
        // right-aligned lines.
        w_at_break = w;
      }
      float a = advance(cp);
      // The half pixel absorbs rounding when the rectangle was sized from measure(). A space never
      // triggers a break itself, and a width of zero or less turns wrapping off.
      if (max_width > 0 && w + a > max_width + 0.5f && break_at != std::string_view::npos && cp != ' ') {
        end = break_at;
        w = w_at_break;
        i = break_at;
        break;
      }
      w += a;
    }
    // True only when the text ran out. After a final '\n', `i` is also at the end but `end` is one
    // short, so the loop goes on.
    if (i >= text.size() && end == text.size()) {
      lines[count++] = {begin, end, w};
      break;
    }
    lines[count++] = {begin, end, w};
    // Past the '\n' or the space the line broke at.
    begin = end + 1;
  }

  const float lh = line_height(px);
  const float ascent = im.ascent * im.units_to_pixels * px;
  const float block = lh * float(count);
  // The anchor counts along rows of three from the top left: 5 gives row 1 and column 2, so middle
  // height and right-aligned.
  const int row = int(alignment) / 3, col = int(alignment) % 3;
  float top = rect.y_min;
  // A block taller than the rectangle gives a negative offset and sticks out equally above and
  // below.
  if (row == 1) top = rect.y_min + (rect.height() - block) * 0.5f;
  if (row == 2) top = rect.y_max - block;
  const float iw = 1.0f / float(width_), ih = 1.0f / float(height_);
  for (int l = 0; l < count; ++l) {
    const Line& line = lines[l];
    float x = rect.x_min;
    if (col == 1) x = rect.x_min + (rect.width() - line.width) * 0.5f;
    if (col == 2) x = rect.x_max - line.width;
    // Whole-pixel baselines keep every line equally sharp.
    const float baseline = std::round(top + ascent + lh * float(l));
    for (size_t i = line.begin; i < line.end;) {
      uint32_t cp = next_codepoint(text, i);
      const stbtt_packedchar& g = chars[Impl::glyph_index(cp)];
      // A glyph with no width in the atlas adds no quad but still moves `x` on.
      if (g.x1 > g.x0) {
        Quad q;
        // Offsets are in the rung's pixels and need `k` (0.75 for size 30 on a rung of 40); the
        // texture coordinates address the atlas and do not.
        q.x0 = x + g.xoff * k;
        q.y0 = baseline + g.yoff * k;
        q.x1 = x + g.xoff2 * k;
        q.y1 = baseline + g.yoff2 * k;
        q.u0 = float(g.x0) * iw;
        q.v0 = float(g.y0) * ih;
        q.u1 = float(g.x1) * iw;
        q.v1 = float(g.y1) * ih;
        out.push_back(q);
      }
      x += g.xadvance * k;
    }
  }
  return count;
}

}  // namespace nr
