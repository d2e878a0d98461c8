// Names of the shared ad values and the banner placement on screen.
#include "kits/ads/ad_types.h"

#include <algorithm>

namespace nr {

// Converts the shared ad values to words and back, and works out a banner's rectangle on screen.
// The to_string functions hold the only spelling of each word: the parsers and the position table
// go through the values and use to_string, so what is printed can also be read back. A new
// enumerator therefore needs a case in its switch and a place in the matching list. For placement,
// the size is found first and the position then moves that rectangle.
const char* to_string(AdPosition p) {
  switch (p) {
    case AdPosition::top: return "top";
    case AdPosition::bottom: return "bottom";
    case AdPosition::top_left: return "top_left";
    case AdPosition::top_right: return "top_right";
    case AdPosition::bottom_left: return "bottom_left";
    case AdPosition::bottom_right: return "bottom_right";
    case AdPosition::center: return "center";
  }
  // Reached only by a value outside the enumerators, such as one cast from a number.
  return "?";
}

const char* to_string(AdSize s) {
  switch (s) {
    case AdSize::smart_banner: return "smart_banner";
    case AdSize::banner: return "banner";
    case AdSize::medium_rectangle: return "medium_rectangle";
  }
  return "?";
}

const char* to_string(AdFill f) {
  switch (f) {
    case AdFill::fill: return "fill";
    case AdFill::no_fill: return "no_fill";
    case AdFill::load_error: return "load_error";
  }
  return "?";
}

const char* to_string(ShowResult r) {
  switch (r) {
    case ShowResult::failed: return "failed";
    case ShowResult::skipped: return "skipped";
    case ShowResult::finished: return "finished";
  }
  return "?";
}

const std::vector<std::pair<const char*, AdPosition>>* EnumNames<AdPosition>::names() {
  // Built once, on the first call, and kept for the life of the program, so the returned pointer
  // stays valid.
  static const std::vector<std::pair<const char*, AdPosition>> n = [] {
    std::vector<std::pair<const char*, AdPosition>> v;
    for (AdPosition p : {AdPosition::top, AdPosition::bottom, AdPosition::top_left, AdPosition::top_right,
                         AdPosition::bottom_left, AdPosition::bottom_right, AdPosition::center})
      v.emplace_back(to_string(p), p);
    return v;
  }();
  return &n;
}

// The match is exact, including case. On failure out is not written, which lets a caller pass a
// live setting directly.
bool parse_ad_fill(std::string_view text, AdFill& out) {
  for (AdFill f : {AdFill::fill, AdFill::no_fill, AdFill::load_error})
    if (text == to_string(f)) {
      out = f;
      return true;
    }
  return false;
}

bool parse_show_result(std::string_view text, ShowResult& out) {
  for (ShowResult r : {ShowResult::failed, ShowResult::skipped, ShowResult::finished})
    if (text == to_string(r)) {
      out = r;
      return true;
    }
  return false;
}

AdRect ad_size_pixels(AdSize size, int screen_width, int screen_height) {
  switch (size) {
    case AdSize::smart_banner: {
      // The smart banner spans the screen; its height follows the screen's height class.
      int h = screen_height <= 400 ? 32 : screen_height <= 720 ? 50 : 90;
      // A screen of 1280x720 gives 1280x50, and one pixel more in height gives 90. A negative
      // width becomes 0.
      return {0, 0, std::max(screen_width, 0), h};
    }
    case AdSize::banner: return {0, 0, 320, 50};
    case AdSize::medium_rectangle: return {0, 0, 300, 250};
  }
  return {};
}

AdRect place_ad(AdSize size, AdPosition position, int screen_width, int screen_height) {
  AdRect r = ad_size_pixels(size, screen_width, screen_height);
  // These are the free pixels beside and below the banner. A 320x50 banner on 1280x720 leaves 960
  // and 670, so centring puts it at 480, 335.
  const int right = screen_width - r.width, bottom = screen_height - r.height;
  const int mid_x = right / 2, mid_y = bottom / 2;
  switch (position) {
    case AdPosition::top: r.x = mid_x, r.y = 0; break;
    case AdPosition::bottom: r.x = mid_x, r.y = bottom; break;
    case AdPosition::top_left: r.x = 0, r.y = 0; break;
    case AdPosition::top_right: r.x = right, r.y = 0; break;
    case AdPosition::bottom_left: r.x = 0, r.y = bottom; break;
    case AdPosition::bottom_right: r.x = right, r.y = bottom; break;
    case AdPosition::center: r.x = mid_x, r.y = mid_y; break;
  }
  return r;
}

}  // namespace nr
