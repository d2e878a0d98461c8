// Image widgets: picture, fill and the fill fraction kept within 0..1.
#include "engine/ui/image.h"

#include <cmath>

namespace nr {

// Gives scene data its spellings for an image's type and fill method, and keeps the fill fraction
// usable by clamping it both when code sets it and when it is read. The stored field can still
// hold an out-of-range number after loading, and check_data() reports that raw number instead of
// the clamped one.
NR_REGISTER_COMPONENT(Image)

const std::vector<std::pair<const char*, ImageType>>* EnumNames<ImageType>::names() {
  static const std::vector<std::pair<const char*, ImageType>> n{{"Simple", ImageType::simple},
                                                                {"Sliced", ImageType::sliced},
                                                                {"Tiled", ImageType::tiled},
                                                                {"Filled", ImageType::filled}};
  return &n;
}

const std::vector<std::pair<const char*, FillMethod>>* EnumNames<FillMethod>::names() {
  static const std::vector<std::pair<const char*, FillMethod>> n{{"Horizontal", FillMethod::horizontal},
                                                                 {"Vertical", FillMethod::vertical},
                                                                 {"Radial90", FillMethod::radial90},
                                                                 {"Radial180", FillMethod::radial180},
                                                                 {"Radial360", FillMethod::radial360}};
  return &n;
}

namespace {
float clamp01(float f) {
  // Comparisons with NaN are false, so the negated test sends it to 0; written as f <= 0, NaN
  // would fall through both tests and be returned.
  if (!(f > 0)) return 0;  // NaN as well
  return f > 1 ? 1 : f;
}
}  // namespace

// Scene data may hold any finite number, so the read clamps as well as the write.
float Image::fill_amount() const { return clamp01(fill_amount_); }
void Image::set_fill_amount(float f) { fill_amount_ = clamp01(f); }

void Image::check_data(std::vector<std::string>& problems) const {
  // Tests the field directly because fill_amount() would hide the problem: a loaded 1.5 reads back
  // as 1 but is reported here.
  if (fill_amount_ < 0 || fill_amount_ > 1)
    problems.push_back("fillAmount: must be within 0..1, is " + std::to_string(fill_amount_));
  // Straight fills start from one of two ends, radial ones from one of four places, so origin 2 is
  // reported for Horizontal and accepted for Radial90.
  int max_origin = fill_method_ == FillMethod::horizontal || fill_method_ == FillMethod::vertical ? 1 : 3;
  if (fill_origin_ < 0 || fill_origin_ > max_origin)
    problems.push_back("fillOrigin: must be within 0.." + std::to_string(max_origin) + ", is " +
                       std::to_string(fill_origin_));
}

}  // namespace nr
