/*
 * Gathers a run in three stages. Construction takes the starting state and switches on the input,
 * HTTP and UI recordings; each frame then adds one audio reading; finish joins these with what the
 * clock and the services wrote down themselves. The flag in_frame_ is raised at the frame's start
 * and lowered at its end, so the UI observer keeps only events from between frames.
 */
#include "engine/replay/replay_recorder.h"

#include <cassert>

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/http/http_client.h"
#include "engine/input/input.h"
#include "engine/prefs/preferences.h"
#include "engine/random/random.h"
#include "engine/replay/recording_clock.h"
#include "engine/replay/state_hash_log.h"
#include "engine/ui/ui_system.h"

namespace nr {

ReplayRecorder::ReplayRecorder(World& world, std::string first_scene) : world_(world) {
  assert(dynamic_cast<RecordingClock*>(&world.clock()));
  file_.seed = world.random().seed();
  file_.scene = std::move(first_scene);
  if (auto* prefs = world.service<Preferences>()) {
    const JsonValue all = prefs->dump();
    for (const auto& [key, value] : all.members()) {
      ReplayPref p{key, ReplayPref::Type::integer, value};
      p.type = value.is_string() ? ReplayPref::Type::text : value.is_integer() ? ReplayPref::Type::integer
                                                                               : ReplayPref::Type::number;
      file_.prefs.push_back(std::move(p));
    }
  }
  // Frames and samples are counted from here: starting at frame 5, an event at frame 17 is written
  // as 12.
  first_frame_ = uint64_t(world.time().frame_count);
  if (auto* audio = AudioSystem::of(world)) audio_base_ = audio->samples_mixed();
  if (auto* input = world.service<Input>()) input->start_recording();
  if (auto* http = world.service<HttpClient>()) http->start_recording_answers();
  UiSystem::of(world).set_input_observer([this](const UiInput& in) {
    // A component's own tap during a frame happens again in the replay by itself.
    if (in_frame_) return;
    ReplayUiEvent e;
    e.frame = int64_t(uint64_t(world_.time().frame_count) - first_frame_);
    // The cast goes by number, so UiInput::Kind must list its kinds in the same order as
    // ReplayUiEvent::Kind.
    e.kind = ReplayUiEvent::Kind(int(in.kind));
    if (in.target) e.path = in.target->path();
    e.x = in.kind == UiInput::Kind::drag ? in.value : in.point.x;
    e.y = in.point.y;
    file_.ui.push_back(std::move(e));
  });
}

void ReplayRecorder::frame_start(World& world) {
  in_frame_ = true;
  const auto* audio = AudioSystem::of(world);
  // One entry a frame even without audio, as dt and audio must match in length.
  file_.audio.push_back(audio ? audio->samples_mixed() - audio_base_ : 0);
}

// Works on a copy, so file_ stays as recorded. The static_cast relies on the clock type asserted
// in the constructor.
ReplayFile ReplayRecorder::finish() const {
  ReplayFile f = file_;
  f.dt = static_cast<const RecordingClock&>(world_.clock()).frames();
  // A frame cut short (the window closed in it) has a length but no audio reading.
  f.dt.resize(f.audio.size());
  if (auto* input = world_.service<Input>()) f.input = input->recorded().save();
  if (auto* hashes = world_.service<StateHashLog>()) f.hashes = hashes->hashes();
  if (auto* http = world_.service<HttpClient>()) f.http = http->recorded_answers();
  return f;
}

}  // namespace nr
