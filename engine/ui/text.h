// Text: a widget that shows a line or block of text in the game's font.
//
// Screens that change a text every frame (a countdown) write into the widget's own string:
// set_text() and edit_text() reuse its storage, so once it has grown to the text's length no
// frame touches the heap. revision() moves on with every change, for the window's glyph cache.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ui/graphic.h"

namespace nr {

enum class TextAnchor {
  upper_left,
  upper_center,
  upper_right,
  middle_left,
  middle_center,
  middle_right,
  lower_left,
  lower_center,
  lower_right,
};

template <>
struct EnumNames<TextAnchor> {
  static const std::vector<std::pair<const char*, TextAnchor>>* names();
};

class Text : public Graphic {
  NR_COMPONENT(Text, Graphic)
 public:
  Text() { color_ = {50 / 255.0f, 50 / 255.0f, 50 / 255.0f, 1}; }
  Kind graphic_kind() const override { return Kind::text; }

  const std::string& text() const { return text_; }
  // Replaces the text, reusing the string's storage; an unchanged text is no change.
  void set_text(std::string_view s);
  // The storage itself, for formatting in place (format_min_sec(t, text.edit_text())).
  std::string& edit_text() {
    ++revision_;
    return text_;
  }
  uint64_t revision() const { return revision_; }

  int font_size() const { return font_size_; }
  void set_font_size(int size) { font_size_ = size < 0 ? 0 : size; }
  TextAnchor alignment() const { return alignment_; }
  void set_alignment(TextAnchor a) { alignment_ = a; }

  void check_data(std::vector<std::string>& problems) const override;

 private:
  NR_FIELD_AS("text", std::string, text_, "the text shown");
  NR_FIELD_AS("fontSize", int, font_size_, "in canvas units (scaled with the canvas)") = 14;
  NR_FIELD_AS("alignment", TextAnchor, alignment_,
              "where the text sits in its rectangle: \"UpperLeft\", \"UpperCenter\", \"UpperRight\", \"MiddleLeft\", "
              "\"MiddleCenter\", \"MiddleRight\", \"LowerLeft\", \"LowerCenter\", \"LowerRight\"") =
      TextAnchor::upper_left;
  uint64_t revision_ = 0;
};

}  // namespace nr
