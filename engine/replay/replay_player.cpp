/*
 * Feeds a recorded run back into a world. The clock and the audio device each take their own copy
 * of the recorded lists and count frames for themselves; prepare hands the rest to the world's
 * services, and before_frame delivers UI events as their frames come up. The seed and the first
 * scene are not applied here: whoever builds the world takes them from file().
 */
#include "engine/replay/replay_player.h"

#include "engine/core/world.h"
#include "engine/http/http_client.h"
#include "engine/input/input.h"
#include "engine/input/input_log.h"
#include "engine/log/log.h"
#include "engine/prefs/preferences.h"
#include "engine/replay/replay_audio_device.h"
#include "engine/replay/replay_clock.h"
#include "engine/replay/state_hash_log.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_system.h"

namespace nr {

std::unique_ptr<Clock> ReplayPlayer::make_clock() const { return std::make_unique<ReplayClock>(file_.dt); }

std::unique_ptr<AudioDevice> ReplayPlayer::make_audio_device() const {
  return std::make_unique<ReplayAudioDevice>(file_.audio);
}

// A service the world lacks is skipped without a word. When the input log does not parse, the
// preferences have already been written, but the hashes and HTTP answers have not been handed
// over.
bool ReplayPlayer::prepare(World& world) {
  if (auto* prefs = world.service<Preferences>()) {
    for (const ReplayPref& p : file_.prefs) {
      switch (p.type) {
        case ReplayPref::Type::integer: prefs->set_int(p.key, int32_t(p.value.as_int64())); break;
        case ReplayPref::Type::number: prefs->set_float(p.key, float(p.value.as_number())); break;
        case ReplayPref::Type::text: prefs->set_string(p.key, p.value.as_string()); break;
      }
    }
  }
  if (auto* input = world.service<Input>()) {
    std::string why;
    auto log = InputLog::parse(file_.input, &why);
    if (!log) {
      log::error("replay: the input log does not read: {}", why);
      return false;
    }
    input->play(std::move(*log));
  }
  if (auto* hashes = world.service<StateHashLog>()) hashes->expect(file_.hashes);
  if (auto* http = world.service<HttpClient>()) http->play_answers(file_.http);
  return true;
}

void ReplayPlayer::before_frame(World& world) {
  UiSystem& ui = UiSystem::of(world);
  // Plays every event due by now and leaves next_ui_ at the first later one. With events at frames
  // 12, 12 and 40, the call with frame_ at 12 plays two.
  for (; next_ui_ < file_.ui.size() && file_.ui[next_ui_].frame <= int64_t(frame_); ++next_ui_) {
    const ReplayUiEvent& e = file_.ui[next_ui_];
    switch (e.kind) {
      case ReplayUiEvent::Kind::down: ui.pointer_down({e.x, e.y}); break;
      case ReplayUiEvent::Kind::move: ui.pointer_move({e.x, e.y}); break;
      case ReplayUiEvent::Kind::up: ui.pointer_up({e.x, e.y}); break;
      case ReplayUiEvent::Kind::press:
      case ReplayUiEvent::Kind::drag: {
        GameObject* o = world.find_path(e.path, true);
        Button* b = o && e.kind == ReplayUiEvent::Kind::press ? o->get_component<Button>() : nullptr;
        Slider* s = o && e.kind == ReplayUiEvent::Kind::drag ? o->get_component<Slider>() : nullptr;
        if (b) ui.press(*b);
        else if (s) ui.drag_slider(*s, e.x);
        else log::warn("replay: frame {}: no {} at \"{}\"", e.frame, e.kind == ReplayUiEvent::Kind::press ? "button" : "slider", e.path);
        break;
      }
    }
  }
  // Counts calls, not the world's frames, so this must run exactly once before each frame or later
  // taps land on the wrong ones.
  ++frame_;
}

}  // namespace nr
