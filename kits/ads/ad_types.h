// Values shared by the two ad network simulators: requests, banner sizes and screen positions,
// the fill settings, rewards, show results, overlay rectangles, and the failure an SDK call
// raises (AdSdkError), which callers catch so that play goes on.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/field_codec.h"

namespace nr {

// A plain request carries nothing; keywords and test devices are accepted and recorded only.
struct AdRequest {
  std::vector<std::string> keywords;
  std::vector<std::string> test_devices;
};

// Where a banner sits on the screen.
enum class AdPosition { top, bottom, top_left, top_right, bottom_left, bottom_right, center };

// smart_banner: full width, height chosen from the screen; banner: 320x50; medium_rectangle: 300x250.
enum class AdSize { smart_banner, banner, medium_rectangle };

// What a load request gets: an ad, no ad to give ("No fill."), or a failed request.
enum class AdFill { fill, no_fill, load_error };

// The second network's show result, in its own numbering.
enum class ShowResult : int32_t { failed = 0, skipped = 1, finished = 2 };

struct AdReward {
  std::string type;
  double amount = 0;
};

// A rectangle in screen pixels, origin at the top left.
struct AdRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const AdRect&) const = default;
};

class AdSdkError : public std::runtime_error {
 public:
  explicit AdSdkError(const std::string& what) : std::runtime_error(what) {}
};

const char* to_string(AdPosition p);
const char* to_string(AdSize s);
const char* to_string(AdFill f);
const char* to_string(ShowResult r);
bool parse_ad_fill(std::string_view text, AdFill& out);
bool parse_show_result(std::string_view text, ShowResult& out);

// The pixel size of a banner on a screen of that size.
AdRect ad_size_pixels(AdSize size, int screen_width, int screen_height);
// Where a banner of that size sits.
AdRect place_ad(AdSize size, AdPosition position, int screen_width, int screen_height);

// Scene data and dumps name positions as to_string() does ("top_right").
template <>
struct EnumNames<AdPosition> {
  static const std::vector<std::pair<const char*, AdPosition>>* names();
};

}  // namespace nr
