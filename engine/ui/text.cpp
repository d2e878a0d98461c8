// Text widgets: the shown string kept in reusable storage.
#include "engine/ui/text.h"

namespace nr {

// Registers the text widget, names its alignments for scene data and counts the changes to its
// string.
NR_REGISTER_COMPONENT(Text)

const std::vector<std::pair<const char*, TextAnchor>>* EnumNames<TextAnchor>::names() {
  static const std::vector<std::pair<const char*, TextAnchor>> n{
      {"UpperLeft", TextAnchor::upper_left},       {"UpperCenter", TextAnchor::upper_center},
      {"UpperRight", TextAnchor::upper_right},     {"MiddleLeft", TextAnchor::middle_left},
      {"MiddleCenter", TextAnchor::middle_center}, {"MiddleRight", TextAnchor::middle_right},
      {"LowerLeft", TextAnchor::lower_left},       {"LowerCenter", TextAnchor::lower_center},
      {"LowerRight", TextAnchor::lower_right}};
  return &n;
}

void Text::set_text(std::string_view s) {
  if (text_ == s) return;
  // The revision moves only past the equality test, so setting the same string every frame leaves
  // it still.
  text_.assign(s.data(), s.size());
  ++revision_;
}

void Text::check_data(std::vector<std::string>& problems) const {
  // Zero passes, as it does in set_font_size(), which clamps negative sizes instead of reporting
  // them.
  if (font_size_ < 0) problems.push_back("fontSize: must not be negative, is " + std::to_string(font_size_));
}

}  // namespace nr
