// UITextTypeWriter: the caption typewriter.
#include "game/missions/ui_text_type_writer.h"

#include "engine/time/time.h"
#include "engine/ui/text.h"

namespace nr::game {

NR_REGISTER_COMPONENT(UITextTypeWriter)

namespace {

// The byte length of the UTF-8 character starting at `s[i]`, so that a character is never cut
// in two on screen; a stray byte counts as one.
size_t character_length(const std::string& s, size_t i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
  if (i + n > s.size()) return 1;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
  return n;
}

}  // namespace

void UITextTypeWriter::on_enable() {
  Text& widget = *txt;
  story = widget.text();
  widget.set_text("");
  start_sequence("PlayText", PlayText());
}

Sequence UITextTypeWriter::PlayText() {
  // Characters are due on a fixed beat from the start, so the typing keeps its pace whatever the
  // frame rate: a frame that runs late shows every character that has come due meanwhile.
  const double beat = double(slow) * kSecondsPerCharacter;
  double due = time().time;
  for (size_t i = 0; i < story.size();) {
    while (i < story.size() && due <= time().time) {
      const size_t n = character_length(story, i);
      txt->edit_text().append(story, i, n);
      i += n;
      due += beat;
    }
    co_await wait_seconds(due - time().time);
  }
}

void UITextTypeWriter::on_disable() { stop_sequence("PlayText"); }

}  // namespace nr::game
